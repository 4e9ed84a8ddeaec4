#pragma once
// Object pools keyed by template. Spawn reuses a returned object (or builds one), gives it the
// template's local position, rotation and scale, parents and activates it, then calls
// OnSpawned on its components; Despawn calls OnDespawned, deactivates it and keeps it. Each
// spawn is a life of its own: Refs taken during it read null once the object is despawned
// (see Object.h), and tweens targeted at it die with that spawn.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {

class PoolManager {
public:
    [[nodiscard]] GameObject* Spawn(const Template& t, Transform* parent = nullptr);
    template <class T>
    [[nodiscard]] T* Spawn(const Template& t, Transform* parent = nullptr) {
        GameObject* go = Spawn(t, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// Returns an object to its pool; an object from no template is destroyed.
    void Despawn(GameObject* go);
    bool IsSpawned(const GameObject* go) const;
    int freeCount(const Template& t) const;

private:
    Transform& Holder();
    std::unordered_map<std::uint64_t, std::vector<Ref<GameObject>>> free_;
    Ref<GameObject> holder_;
};

struct Pool {
    [[nodiscard]] static GameObject* Spawn(const Template& t, Transform* parent = nullptr);
    template <class T>
    [[nodiscard]] static T* Spawn(const Template& t, Transform* parent = nullptr) {
        GameObject* go = Spawn(t, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static void Despawn(GameObject* go);
};

}  // namespace engine
