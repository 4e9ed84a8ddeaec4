/*
 * Drives the frame loop and carries out component lifecycle, destruction, routines and random
 * numbers for the current world. Step feeds posted work and pending Start hooks into Update, then
 * routines, tweens, LateUpdate and drawing, and leaves queued destruction to the end. Flags on the
 * component (awoken_, enableNotified_, started_, destroyed_) pair OnEnable with OnDisable and keep
 * Awake and Start from running twice. Hooks may create, stop or destroy things while a list is
 * being walked, so the frame's walks go by index up to a count taken first, removed components
 * leave null slots, and queues are moved out before they run.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/FrameServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

namespace {
// Slack for clocks summed from float steps. 0.01f lies just below 0.01, so 100 steps add up to
// about 0.99999998; without the slack a one-second wait would take a 101st frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The fixed seed gives a new runtime the same random sequence until Random::InitState changes it.
Runtime::Runtime() : rng_(12345u) {
    scenes_ = std::make_unique<SceneManager>();
    tweens_ = std::make_unique<TweenManager>();
    pools_ = std::make_unique<PoolManager>();
}

// Unloading fires OnDisable and OnDestroy, which may still reach routines, pools and tweens
// through World::Get(), so those are released only after the scenes are empty.
Runtime::~Runtime() {
    tweens_->KillAll();
    scenes_->UnloadAll();
    routines_.clear();
    pools_.reset();
    tweens_.reset();
    scenes_.reset();
    Retire();
}

// The runtime is the one kind of world.
Runtime& Runtime::Get() { return static_cast<Runtime&>(World::Get()); }

bool Runtime::Exists() { return World::Exists(); }

void Runtime::Post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

// Swapping under the lock keeps it short: the actions run after it is released, so they can call
// Post themselves without deadlocking.
std::vector<std::function<void()>> Runtime::TakePosted() {
    std::vector<std::function<void()>> taken;
    std::lock_guard lock(postedMutex_);
    taken.swap(posted_);
    return taken;
}

void Runtime::Step(float dt) {
    if (dt < 0) dt = 0;
    // Counted before any hook runs, so a wait begun during this step records this number and is
    // not taken for an older one when routines resume later in the same step.
    ++frameCount;
    unscaledDeltaTime = dt;
    // timeScale touches game time only: at 0.5 a dt of 0.02 adds 0.01 to gameTime and 0.02 to
    // realTime.
    deltaTime = dt * timeScale;
    realTime += dt;
    gameTime += deltaTime;
    Clock::Advance(dt);  // headless and in tests the calendar steps with the frames

    // Posted work may post more; that waits for the next frame.
    std::vector<std::function<void()>> posted = TakePosted();
    for (auto& action : posted) action();
    // Taken out before the services run, so that what the queue holds afterwards is what arrived
    // during them.
    std::vector<std::function<void()>> later = TakePosted();
    FrameServices::Run();
    // An outside client delivers its events on its own thread while a service's poll waits for
    // it; what those callbacks posted is taken in this step, before Update, as input is.
    std::vector<std::function<void()>> arrived = TakePosted();
    for (auto& action : arrived) action();
    // Deferred work goes back in front of anything posted since. If A posts B, and a service
    // callback's C posts D, then A and C run in this step and the queue is left as B, D.
    if (!later.empty()) {
        std::lock_guard lock(postedMutex_);
        later.insert(later.end(), std::make_move_iterator(posted_.begin()), std::make_move_iterator(posted_.end()));
        posted_.swap(later);
    }

    // Start comes before the walk below, so a component woken by posted work can get its first
    // Update in this same step.
    RunPendingStarts();

    // Only components that do something in Update (or have not said otherwise yet) are on the
    // lists the frame walks; one whose Update turns out to be the empty default leaves it.
    const size_t count = updaters_.size();
    // Components registered by an Update land beyond count and are first visited in the next step.
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (!c) continue;
        if (!c->updates_) {
            // Nulled instead of erased, because erasing would shift the entries this loop has yet
            // to visit.
            updaters_[i] = nullptr;
            componentsDirty_ = true;
            continue;
        }
        if (c->started_ && c->enableNotified_ && !c->destroyed_) c->Update();
    }

    // Routines resume after Update, so WaitUntil predicates see what this frame's Update changed.
    ResumeRoutines(false);
    tweens_->Update(deltaTime, unscaledDeltaTime);

    const size_t lateCount = lateUpdaters_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = lateUpdaters_[i];
        if (!c) continue;
        if (!c->lateUpdates_) {
            lateUpdaters_[i] = nullptr;
            componentsDirty_ = true;
            continue;
        }
        if (c->started_ && c->enableNotified_ && !c->destroyed_) c->LateUpdate();
    }
    if (onDraw) onDraw();

    // A second pass, after drawing, for routines waiting on WaitForEndOfFrame.
    ResumeRoutines(true);
    Input::EndFrame();  // key presses and typed text belong to the frame that saw them
    ProcessDestroyQueue();
    // Follows the destroy queue because destroying a component stops its routines, and their
    // entries can then go in the same frame.
    CollectRoutines();
    // The null slots are squeezed out here, after this step's walks over the lists have ended.
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        std::erase(updaters_, nullptr);
        std::erase(lateUpdaters_, nullptr);
        componentsDirty_ = false;
    }
    // Scene activation comes last, so the old scene's objects have had their whole frame before
    // they are destroyed.
    scenes_->Tick();
}

void Runtime::Advance(double seconds, float dt) {
    // Steps are whole, so the clock may pass the target by up to one dt. dt must be positive, or
    // realTime would never reach the end.
    const double end = realTime + seconds - kTimeEpsilon;
    while (realTime < end) Step(dt);
}

// --- objects and components ---

void Runtime::PlaceRoot(std::unique_ptr<GameObject> root) {
    // While a scene is being built its roots go to that scene, otherwise to the active one, which
    // GetActiveScene creates if there is none.
    SceneManager& sm = scenes();
    Scene* scene = sm.buildTarget() ? sm.buildTarget() : SceneManager::GetActiveScene();
    root->scene_ = scene;
    scene->roots_.push_back(std::move(root));
}

void Runtime::RegisterComponent(Component* c) {
    components_.push_back(c);
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
    // During a build Awake is held back until FlushBuild, so hooks see the finished hierarchy. A
    // component on an inactive object waits for SetActiveState to wake it.
    if (building()) {
        pendingAwake_.emplace_back(c);
    } else if (c->gameObject().activeInHierarchy()) {
        Awaken(*c);
    }
}

// Leaves null slots so that a walk in progress keeps its indices; Step compacts the lists later.
void Runtime::UnregisterComponent(Component* c) {
    for (auto* list : {&components_, &updaters_, &lateUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), c);
        if (it != list->end()) {
            *it = nullptr;
            componentsDirty_ = true;
        }
    }
}

void Runtime::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the hook, so that activation changes made inside Awake don't call it again.
    c.awoken_ = true;
    c.Awake();
    // Everything is checked again because Awake may have destroyed or disabled the component, or
    // deactivated its object. If it toggled enabled_ off and on, OnEnable has already been sent
    // and enableNotified_ prevents a second one.
    if (!c.destroyed_ && c.enabled_ && c.gameObject().activeInHierarchy() && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.emplace_back(&c);
    }
}

void Runtime::FlushBuild() {
    // Awake hooks may register more components, so the loop owns its list. Those on inactive
    // objects are dropped here and wake on activation.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && !c->awoken_ && c->gameObject().activeInHierarchy()) Awaken(*c);
    }
}

void Runtime::RunPendingStarts() {
    // A Start hook may create components whose own Start is then due; they run in the next round
    // of this same call. The cap of 64 rounds ends an endless chain, and the rest waits for the
    // next call.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // A component toggled before its Start can be queued twice; started_ skips the second
            // entry. One that is disabled now is dropped, and its next OnEnable queues it again.
            if (!c || c->started_ || c->destroyed_ || !c->enableNotified_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Applies the effective state, parent's and own combined, to the components and then down the
// tree. A child with activeSelf_ off stays inactive under an active parent.
void Runtime::SetActiveState(GameObject& go, bool parentActive) {
    const bool active = parentActive && go.activeSelf_;
    // Components may add components in their hooks: walk by index.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        // Awaken sends OnEnable itself, so the rest is skipped; during a build FlushBuild will do
        // the waking.
        if (active && !c.awoken_) {
            if (!building()) Awaken(c);
            continue;
        }
        const bool live = active && c.enabled_;
        if (live && !c.enableNotified_ && c.awoken_) {
            c.enableNotified_ = true;
            c.OnEnable();
            if (!c.started_) pendingStart_.emplace_back(&c);
        } else if (!live && c.enableNotified_) {
            c.enableNotified_ = false;
            c.OnDisable();
        }
        // Deactivating the object stops its components' routines; merely disabling a component
        // does not.
        if (!active) StopRoutinesOf(c);
    }
    for (size_t i = 0; i < go.transform_.children_.size(); ++i) {
        GameObject& child = *go.transform_.children_[i];
        SetActiveState(child, active);
    }
}

void Runtime::ActivationChanged(GameObject& root) {
    const Transform* p = root.transform().parent();
    SetActiveState(root, !p || p->gameObject().activeInHierarchy());
}

void Runtime::ComponentEnabledChanged(Component& c) {
    // On an inactive object only the flag changes; SetActiveState reads it when the object becomes
    // active.
    if (c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
    if (!c.awoken_) {
        if (!building()) Awaken(c);
        return;
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.emplace_back(&c);
    } else if (!c.enabled_ && c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

// --- destruction ---

void Runtime::QueueDestroy(GameObject* go) {
    // Queuing an object twice has no further effect.
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    destroyObjects_.emplace_back(go);
}

void Runtime::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

// Runs hooks from parent to children and frees nothing, so each hook still finds the whole subtree
// in place. Setting pendingDestroy_ first hides the object from FindGameObject and makes a
// QueueDestroy from its own hooks a no-op.
void Runtime::RunDestroyHooks(GameObject& go) {
    go.pendingDestroy_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (c.enableNotified_) {
            c.enableNotified_ = false;
            c.OnDisable();
        }
        // A component that never woke gets no OnDestroy.
        if (c.awoken_) c.OnDestroy();
        c.destroyed_ = true;
        StopRoutinesOf(c);
    }
    for (size_t i = 0; i < go.transform_.children_.size(); ++i) RunDestroyHooks(*go.transform_.children_[i]);
}

void Runtime::DestroyNow(GameObject& go) {
    RunDestroyHooks(go);
    // The owning list is looked up after the hooks, since they may have changed it.
    Transform* parent = go.transform_.parent_;
    auto& list = parent ? parent->children_ : go.scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &go; });
    if (it == list.end()) return;
    // Taken out of the list before it is freed, so destructors run against a list that no longer
    // holds the object.
    auto owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void Runtime::DestroyImmediate(GameObject* go) {
    if (go) DestroyNow(*go);
}

void Runtime::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    StopRoutinesOf(*c);
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::ProcessDestroyQueue() {
    // Destruction hooks may queue more; keep going until the queue is dry.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Components go before objects in a round. Both queues are moved out first, because hooks
        // may queue more; that work falls to the next round, up to 64.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyImmediate(c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) DestroyNow(*go);
    }
}

// --- routines ---

void Routine::promise_type::unhandled_exception() {
    // Rethrown to learn its type and then swallowed. The coroutine goes on to its final suspend,
    // so it counts as done and a routine awaiting it continues as if it had finished normally.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
}

// Records the wait in the suspended routine's own promise, where ResumeRoutines polls it.
// Deadlines are absolute: WaitForSeconds(0.05) asked at game time 2.0 is due at 2.05.
void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    Runtime& rt = Runtime::Get();
    auto& p = h.promise();
    p.wait = kind;
    p.frame = rt.frameCount;
    if (kind == Routine::WaitKind::GameTime) p.until = rt.gameTime + seconds;
    if (kind == Routine::WaitKind::RealTime) p.until = rt.realTime + seconds;
    p.predicate = std::move(predicate);
}

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    // An empty routine or an inactive owner gives a handle with id 0, which tests false.
    if (!routine.handle()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: " + owner.gameObject().name() + " is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->ownerLife = owner.lifeToken();
    entry->routine = std::move(routine);
    RoutineEntry& e = *entry;
    // Listed before its first run, so the routine can be stopped from within. The entry is held by
    // pointer, so e stays valid when routines started meanwhile grow the vector.
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{e.id};
    // While running is above zero the stop functions only mark the entry, since destroying a
    // coroutine that is executing is undefined; the frame is released once control is back here.
    ++e.running;
    e.routine.handle().resume();
    --e.running;
    if (e.stopped) e.routine = Routine{};
    return handle;
}

void Runtime::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_) {
        // Ids start at 1, so an empty handle matches nothing, and a handle whose entry was
        // collected finds no match either.
        if (e->id != h.id || e->stopped) continue;
        e->stopped = true;
        if (e->running == 0) e->routine = Routine{};
        return;
    }
}

void Runtime::StopRoutinesOf(const Component& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& e = *routines_[i];
        if (e.owner != &owner || e.stopped) continue;
        e.stopped = true;
        if (e.running == 0) e.routine = Routine{};
    }
}

void Runtime::Resume(RoutineEntry& e, Routine::Handle leaf) {
    auto& p = leaf.promise();
    ++e.running;
    p.wait = Routine::WaitKind::None;
    p.predicate = nullptr;
    // The leaf's frame may be gone when this returns: if it finishes, its parent continues at once
    // and may destroy it. Its promise must not be read afterwards.
    leaf.resume();
    --e.running;
    if (e.stopped && e.running == 0) e.routine = Routine{};
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass are first looked at in the next one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running > 0 || e.routine.done()) continue;
        // The owner pointer may dangle by now, so the shared life token is asked instead.
        if (!e.ownerLife->alive) {
            e.stopped = true;
            e.routine = Routine{};
            continue;
        }
        // The wait belongs to the innermost awaited routine; the outer ones continue through its
        // final suspend.
        auto leaf = e.routine.handle();
        while (leaf.promise().child) leaf = leaf.promise().child;
        const auto& p = leaf.promise();
        bool ready = false;
        using K = Routine::WaitKind;
        if (endOfFrame) {
            // No later frame is required, so a wait asked for in Update ends in the same step.
            ready = p.wait == K::EndOfFrame;
        } else {
            const bool laterFrame = frameCount > p.frame;
            switch (p.wait) {
                case K::None: ready = true; break;
                case K::NextFrame: ready = laterFrame; break;
                // Even WaitForSeconds(0) lets one frame pass, as laterFrame must hold too.
                case K::GameTime: ready = laterFrame && gameTime + kTimeEpsilon >= p.until; break;
                case K::RealTime: ready = laterFrame && realTime + kTimeEpsilon >= p.until; break;
                case K::Until: ready = laterFrame && (!p.predicate || p.predicate()); break;
                case K::EndOfFrame: ready = false; break;
            }
        }
        if (ready) Resume(e, leaf);
    }
}

void Runtime::CollectRoutines() {
    std::erase_if(routines_, [](const auto& e) { return e->running == 0 && (e->stopped || e->routine.done()); });
}

// --- application events ---

void Runtime::NotifyApplicationPause(bool paused) {
    // Components registered by a handler are not notified in this round; null slots are passed
    // over.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
}

void Runtime::NotifyApplicationQuit() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
}

// --- Time and Random ---

float Time::deltaTime() { return Runtime::Get().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Get().unscaledDeltaTime; }
double Time::time() { return Runtime::Get().gameTime; }
double Time::realtimeSinceStartup() { return Runtime::Get().realTime; }
float Time::timeScale() { return Runtime::Get().timeScale; }
// Negative scales become 0, which halts game time while real time runs on.
void Time::SetTimeScale(float scale) { Runtime::Get().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return Runtime::Get().frameCount; }

// The generator's numbers are the same everywhere, the standard distributions' use of them is
// not (the desktop's library and the web build's differ): the ranges are made here, so a seed
// gives the same game on both.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits, since the distance between two ints can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t draw = static_cast<std::uint32_t>(Runtime::Get().rng()());
    // Scales the 32-bit draw to the span and keeps the high half: for Range(0, 6) a draw of
    // 2147483648 gives 3, and the largest draw gives 5.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((draw * span) >> 32));
}

float Random::Range(float min, float max) {
    // Reversed bounds are swapped, unlike in the integer version, which returns its minimum.
    if (max < min) std::swap(min, max);
    // 24 random bits, as many as a float holds, spread over [0, 1] with both ends reachable.
    const float unit = static_cast<float>(static_cast<std::uint32_t>(Runtime::Get().rng()()) >> 8) / static_cast<float>((1u << 24) - 1);
    // The clamp catches rounding that would push the result just past a bound.
    return std::clamp(min + (max - min) * unit, min, max);
}

// Can return exactly 1, so an index scaled from it needs a bound check.
float Random::value() { return Range(0.0f, 1.0f); }

void Random::InitState(unsigned seed) { Runtime::Get().rng().seed(seed); }

}  // namespace engine
