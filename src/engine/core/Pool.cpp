#include "engine/core/Pool.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Every object of a pooled tree: its game objects and their components.
void ForEachInTree(GameObject& go, void (*f)(Object&)) {
    f(go);
    for (Component* c : go.GetComponents<Component>()) f(*c);
    for (int i = 0; i < go.transform().childCount(); ++i) ForEachInTree(go.transform().GetChild(i)->gameObject(), f);
}

}  // namespace

Transform& PoolManager::Holder() {
    if (!holder_) {
        GameObject* holder = GameObject::Create("__Pool");
        holder->SetActive(false);
        SceneManager::DontDestroyOnLoad(holder);
        holder_ = holder;
    }
    return holder_->transform();
}

GameObject* PoolManager::Spawn(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    GameObject* go = nullptr;
    auto& list = free_[t.id()];
    while (!go && !list.empty()) {
        go = list.back().get();
        list.pop_back();
        // Despawn left it inactive under the holder: anything else means a pointer kept past the
        // despawn moved or woke it, and handing it out again would give it two owners.
        ROOST_ASSERT(!go || (!go->activeSelf() && !IsSpawned(go)), "a pooled object was used after it went back to its pool");
    }
    if (!go) go = t.Instantiate(&Holder());
    if (!go) return nullptr;

    go->SetActive(false);
    go->transform().SetParent(parent, false);
    if (GameObject* proto = t.prototype()) {
        go->transform().SetLocalPosition(proto->transform().localPosition());
        go->transform().SetLocalRotation(proto->transform().localRotation());
        go->transform().SetLocalScale(proto->transform().localScale());
    }
    go->SetActive(true);
    // After activation: the first Awake's links to the object's own parts last its whole life.
    ForEachInTree(*go, [](Object& o) { o.BeginSpawnLife(); });
    for (Component* c : go->GetComponentsInChildren<Component>(true)) c->OnSpawned();
    return go;
}

void PoolManager::Despawn(GameObject* go) {
    if (!go || go->pendingDestroy()) return;
    if (go->templateId() == 0) {
        Destroy(go);
        return;
    }
    if (!IsSpawned(go)) return;
    for (Component* c : go->GetComponentsInChildren<Component>(true)) c->OnDespawned();
    go->SetActive(false);
    go->transform().SetParent(&Holder(), false);
    // Must come before the Ref below is stored: that Ref then holds the next life's token and
    // still reads as alive at the next Spawn.
    ForEachInTree(*go, [](Object& o) { o.EndSpawnLife(); });
    free_[go->templateId()].emplace_back(go);
}

bool PoolManager::IsSpawned(const GameObject* go) const {
    return go && (!holder_ || go->transform().parent() != &holder_->transform());
}

int PoolManager::freeCount(const Template& t) const {
    auto it = free_.find(t.id());
    if (it == free_.end()) return 0;
    int n = 0;
    for (auto& r : it->second) n += r ? 1 : 0;
    return n;
}

GameObject* Pool::Spawn(const Template& t, Transform* parent) { return World::Get().pools().Spawn(t, parent); }

void Pool::Despawn(GameObject* go) { World::Get().pools().Despawn(go); }

}  // namespace engine
