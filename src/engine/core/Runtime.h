#pragma once
// The engine's run-time: clocks, scenes, every live component, routines, tweens, pools and the
// destroy queue. One Runtime is current at a time (the game's, or a test fixture's).
//
// One frame, Step(dt):
//   1. clocks advance (Clock.h)  5. routines waiting on frames, seconds or predicates resume
//   2. queued input and posted   6. tweens and delayed calls advance (game or real time)
//   3. pending Start hooks       7. LateUpdate, then the frame is drawn (if a renderer is set)
//   4. Update                    8. end-of-frame routines; deferred destruction; scene loads
// Step 2 ends with the frame services (FrameServices.h: HTTP polling, the ad networks' delivery),
// then the work their callbacks posted meanwhile from other threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneManager;
class TweenManager;
class PoolManager;

class Runtime final : public World {
public:
    Runtime();
    ~Runtime() override;

    /// The current runtime; there must be one.
    static Runtime& Get();
    static bool Exists();

    /// Advances one frame by dt seconds of real time.
    void Step(float dt);
    /// Steps frames of dt until `seconds` of real time have passed.
    void Advance(double seconds, float dt = 1.0f / 60.0f);

    // Clocks.
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double gameTime = 0, realTime = 0;
    std::int64_t frameCount = 0;

    SceneManager& scenes() override { return *scenes_; }
    TweenManager& tweens() override { return *tweens_; }
    PoolManager& pools() override { return *pools_; }
    std::int64_t frame() const override { return frameCount; }
    std::mt19937& rng() { return rng_; }

    /// Work queued for step 2 of the next frame (input, hand-overs from other threads; safe to
    /// call from any thread while this runtime lives). The one road from another thread to the
    /// main thread: work posted while the frame services run is taken right after them.
    void Post(std::function<void()> action);
    /// Called at step 7 of every frame (the renderer draws here).
    std::function<void()> onDraw;

    // Application events, delivered to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // --- engine internals below (the object model's side of the world) ---
    void PlaceRoot(std::unique_ptr<GameObject> root) override;
    void RegisterComponent(Component* c) override;
    void UnregisterComponent(Component* c) override;
    void ActivationChanged(GameObject& root) override;
    void ComponentEnabledChanged(Component& c) override;
    void QueueDestroy(GameObject* go) override;
    void QueueDestroy(Component* c) override;
    void DestroyImmediate(GameObject* go) override;
    void DestroyImmediate(Component* c) override;
    void RunPendingStarts() override;
    void FlushBuild() override;

    RoutineHandle StartRoutine(Component& owner, Routine routine) override;
    void StopRoutine(RoutineHandle h) override;
    void StopRoutinesOf(const Component& owner) override;

private:
    struct RoutineEntry {
        std::uint64_t id;
        const Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        Routine routine;
        bool stopped = false;
        int running = 0;
    };
    void ResumeRoutines(bool endOfFrame);
    /// Resumes the innermost routine of the entry (the one whose wait is over).
    void Resume(RoutineEntry& e, Routine::Handle leaf);
    void CollectRoutines();
    void SetActiveState(GameObject& go, bool parentActive);
    void Awaken(Component& c);
    void DestroyNow(GameObject& go);
    void RunDestroyHooks(GameObject& go);
    void ProcessDestroyQueue();
    std::vector<std::function<void()>> TakePosted();

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PoolManager> pools_;
    std::mt19937 rng_;

    std::vector<Component*> components_;  // registration order; null where removed
    // The same order, without those whose Update (LateUpdate) is known to be the empty default.
    std::vector<Component*> updaters_, lateUpdaters_;
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t nextRoutineId_ = 1;

    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::mutex postedMutex_;  // Post may be called from other threads
    std::vector<std::function<void()>> posted_;
};

/// Uniform random numbers from the runtime's generator.
struct Random {
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Real in [min, max].
    static float Range(float min, float max);
    static float value();
    static void InitState(unsigned seed);
};

}  // namespace engine
