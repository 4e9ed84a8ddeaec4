/*
 * Turns a shared name-and-builder record into object trees. Instances and the cached prototype go
 * through the same build step and differ only in their parent. Copies of a template share one
 * record, and with it the id and the prototype.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::uint64_t g_nextTemplateId = 1;

Transform& PrototypeHolder() {
    Scene& persistent = SceneManager::persistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i)
        if (persistent.GetRoot(i)->name() == "__Templates") return persistent.GetRoot(i)->transform();
    GameObject* holder = GameObject::Create("__Templates");
    // Inactive before any prototype is built below it, so none of them is active in the hierarchy.
    holder->SetActive(false);
    SceneManager::DontDestroyOnLoad(holder);
    return holder->transform();
}
}  // namespace

Template::Template(std::string name, Builder builder)
    : data_(std::make_shared<Data>(Data{std::move(name), std::move(builder), g_nextTemplateId++, {}})) {}

const std::string& Template::name() const {
    static const std::string empty;
    return data_ ? data_->name : empty;
}

GameObject* Template::Build(Transform* parent) const {
    // Stays in scope until the return, so it covers the root's creation, the builder and the id.
    World::BuildGuard guard;
    GameObject* go = GameObject::Create(data_->name, parent);
    data_->builder(*go);
    go->SetTemplateId(data_->id);
    return go;
}

GameObject* Template::Instantiate(Transform* parent) const {
    if (!data_) return nullptr;
    return Build(parent);
}

GameObject* Template::prototype() const {
    if (!data_) return nullptr;
    if (!data_->prototype) data_->prototype = Build(&PrototypeHolder());
    return data_->prototype.get();
}

}  // namespace engine
