#pragma once
// What the object model asks of the runtime that runs it, without knowing the frame loop:
// components and objects report what changes in them (registration, enabling, activation) and
// queue their destruction; components start and stop routines; new roots go to the scene being
// built, else the active one; builds hold back Awake and OnEnable; the managers of scenes,
// tweens and pools are found here. The Runtime (Runtime.h) is the world; one is current at a time.
#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class PoolManager;
class SceneManager;
class TweenManager;

class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; there must be one.
    static World& Get();
    static bool Exists();

    virtual SceneManager& scenes() = 0;
    virtual TweenManager& tweens() = 0;
    virtual PoolManager& pools() = 0;
    /// Frames stepped so far.
    virtual std::int64_t frame() const = 0;

    /// Takes a new root object into the scene being built, else the active one.
    virtual void PlaceRoot(std::unique_ptr<GameObject> root) = 0;
    virtual void RegisterComponent(Component* c) = 0;
    virtual void UnregisterComponent(Component* c) = 0;
    /// activeInHierarchy of root's subtree may have changed.
    virtual void ActivationChanged(GameObject& root) = 0;
    virtual void ComponentEnabledChanged(Component& c) = 0;
    virtual void QueueDestroy(GameObject* go) = 0;
    virtual void QueueDestroy(Component* c) = 0;
    virtual void DestroyImmediate(GameObject* go) = 0;
    virtual void DestroyImmediate(Component* c) = 0;
    virtual void RunPendingStarts() = 0;

    virtual RoutineHandle StartRoutine(Component& owner, Routine routine) = 0;
    virtual void StopRoutine(RoutineHandle h) = 0;
    virtual void StopRoutinesOf(const Component& owner) = 0;

    /// Holds back Awake/OnEnable while a template or scene is being built; the outermost
    /// guard's end runs them for everything built.
    class BuildGuard {
    public:
        BuildGuard();
        ~BuildGuard();
        BuildGuard(const BuildGuard&) = delete;
        BuildGuard& operator=(const BuildGuard&) = delete;
    };
    bool building() const { return buildDepth_ > 0; }

protected:
    /// Becomes the current world.
    World();
    virtual ~World();
    /// The world that was current before this one is current again (the end of the runtime's
    /// teardown, before its members go).
    void Retire();
    /// Runs the held-back Awake/OnEnable of everything built.
    virtual void FlushBuild() = 0;

private:
    World* previous_ = nullptr;
    bool retired_ = false;
    int buildDepth_ = 0;
};

}  // namespace engine
