/*
 * Builds scene nodes, hands each to its owner, and reports activation changes, new components and
 * destroy requests to the Runtime. Create moves the sole unique_ptr into a parent's child list or
 * a scene's root list, so the raw pointer it returns owns nothing.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then our components, so nothing outlives what it belongs to.
    transform_.children_.clear();
    // Left to member destruction, components_ would go before transform_ and the children it
    // holds.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // std::make_unique cannot reach the private constructor.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        auto& sm = Runtime::Get().scenes();
        Scene* scene = sm.buildTarget() ? sm.buildTarget() : SceneManager::GetActiveScene();
        go->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    return go;
}

Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent the flag flips silently, since activeInHierarchy stays false either
    // way.
    if (parentActive) Runtime::Get().ActivationChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer is set first, so the Runtime registers a component that already knows its
    // object.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::Get().RegisterComponent(c);
}

bool GameObject::IsDestroyed(const Component* c) { return c->destroyed_; }

void Destroy(GameObject* object) {
    if (object) Runtime::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component) Runtime::Get().QueueDestroy(component);
}

}  // namespace engine
