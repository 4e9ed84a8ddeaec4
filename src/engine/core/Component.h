#pragma once
// Component: behaviour attached to a GameObject. The engine calls its hooks in this order:
//   Awake      once, when the object is first active (after the whole template or scene exists)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (for a scene: after every object's Awake)
//   Update     every frame while active and enabled; then LateUpdate
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, at destruction (only when Awake ran)
// OnApplicationPause(bool) and OnApplicationQuit reach every live component.
// Routines started by a component end with it, and when its object is deactivated.
//
// Destruction (queued by Destroy and run at the end of the frame, or at once by
// Runtime::DestroyImmediate) runs parent first: for each component of the object in the order added,
// OnDisable (if it was enabled) then OnDestroy (if Awake ran), and its routines end; then the
// same for each child in sibling order, depth first. Memory is freed only after every hook of
// the tree has run, so a parent's OnDestroy still finds its children whole, not yet told.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Runs the routine at once up to its first wait; it then resumes from the frame loop.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left as they are, Update and LateUpdate tell the frame loop they do nothing, and it
    // stops calling them (most components have neither). An override never calls these.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Object pool hooks: taken from and returned to a pool.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and no OnDisable since
    bool destroyed_ = false;
    bool updates_ = true;      // Update is overridden, as far as the frame loop knows
    bool lateUpdates_ = true;  // LateUpdate likewise
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
