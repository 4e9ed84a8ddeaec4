/*
 * Creates objects and hands each to its owner, and answers scene and activity questions by walking
 * up the parents. Whatever must run hooks or wait for the frame's end goes through the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then our components, so nothing outlives what it belongs to.
    transform_.children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // The constructor is private, which std::make_unique could not call.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        World::Get().PlaceRoot(std::move(owned));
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
    // Under an inactive parent the object stays inactive in the hierarchy whatever its own flag
    // says, so only the flag changes and the World is not told.
    const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    activeSelf_ = value;
    if (parentActive) World::Get().ActivationChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set and the component stored before registration, so gameObject() already works
    // when the World receives it.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    World::Get().RegisterComponent(c);
}

bool GameObject::IsDestroyed(const Component* c) { return c->destroyed_; }

void Destroy(GameObject* object) {
    if (object) World::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component) World::Get().QueueDestroy(component);
}

}  // namespace engine
