#pragma once
// Tweens: values animated over time, kept per target so that killing everything on a dying or
// reused object is one call. A tween with a target dies silently with it (no callbacks), so a
// callback that touches a component should run on a tween targeted at that component.
//
//   Tweens::Move(bird.transform(), slot, 1.0f).OnComplete([this] { Land(); });
//   Tweens::DelayedCall(this, 0.5f, [this] { Settle(); });               // real time
//   Tweens::Kill(&bird.gameObject());                                   // stop, don't complete
//
// A tween starts counting on the frame after it is made (after its delay), captures its start
// value when it starts, and advances on game time unless SetUpdate(true) puts it on real time.
// No allocation happens per frame once tweens exist.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class TweenManager;
class Sequence;

enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween : public Object {
public:
    /// Kept inside the tween: storing a callback allocates nothing.
    using Callback = InlineFunction<void(), 48>;
    using StepCallback = Callback;
    template <class T>
    using Getter = InlineFunction<T(), 24>;
    template <class T>
    using Setter = InlineFunction<void(T), 24>;
    ~Tween() override;

    // Tweens come from a pool of their own: starting one allocates nothing once the pool has
    // grown to the number running at once.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
    /// loops < 0 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops == 0 ? 1 : loops; loopType_ = type; return *this; }
    /// true: advance on real time (unaffected by timeScale).
    Tween& SetUpdate(bool ignoreTimeScale) { realtime_ = ignoreTimeScale; return *this; }
    Tween& SetTarget(const Object* target);
    Tween& OnStart(Callback cb) { Callbacks().start = std::move(cb); return *this; }
    Tween& OnUpdate(Callback cb) {
        Callbacks().update = std::move(cb);
        hasUpdate_ = static_cast<bool>(callbacks_->update);
        return *this;
    }
    Tween& OnComplete(Callback cb) { Callbacks().complete = std::move(cb); return *this; }

    /// Stops the tween; with complete, jumps to its end and runs OnComplete first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    /// Delay plus every loop; infinite loops count once.
    double fullDuration() const { return delay_ + duration_ * (loops_ < 0 ? 1 : loops_); }
    const void* targetKey() const { return targetKey_; }
    bool realtime() const { return realtime_; }

protected:
    explicit Tween(float duration);
    /// Captures the start value.
    virtual void Begin() {}
    /// Shows the value at eased progress p.
    virtual void Apply(float /*p*/) {}
    virtual void OnLoopRestart() {}

private:
    friend class TweenManager;
    friend class Sequence;
    friend struct Tweens;
    /// Shows time t (since creation, delay included); true when past the end.
    bool Evaluate(double t);
    bool targetDead() const { return targetLife_ && !targetLife_->alive; }

    // The fields every frame reads come first, on as few cache lines as they fit.
    std::int64_t createdFrame_ = 0;
    double elapsed_ = 0;
    double invDuration_ = 0;  // set when the tween starts
    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    Ease ease_ = Ease::Unset;
    LoopType loopType_ = LoopType::Restart;
    bool realtime_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool hasUpdate_ = false;
    long lastLoop_ = 0;
    const void* targetKey_ = nullptr;
    std::shared_ptr<LifeToken> targetLife_;
    // The callbacks live beside the tween, in a pooled block of their own: a running tween's
    // hot fields stay on few cache lines.
    struct CallbackBlock {
        Callback start, update, complete;
    };
    CallbackBlock& Callbacks();
    /// Takes the completion out (empty when there is none).
    Callback TakeComplete();
    CallbackBlock* callbacks_ = nullptr;
};

/// A value tween between a captured start and an end value, through a getter and a setter.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(Getter<T> get, Setter<T> set, T end, float duration)
        : Tween(duration), end_(end), set_(std::move(set)), get_(std::move(get)) {}

protected:
    void Begin() override { start_ = get_(); }
    void Apply(float p) override { set_(Mix(start_, end_, p)); }

private:
    static T Mix(const T& a, const T& b, float p) {
        if constexpr (std::is_same_v<T, int>) return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(p)));
        else return Lerp(a, b, p);
    }
    // Read every frame first: the values and the setter; the getter only once.
    T end_;
    T start_{};
    Setter<T> set_;
    Getter<T> get_;
};

/// A transform's position, scale or rotation tweened in place: no getter or setter to call
/// through, and a smaller tween than a value tween.
class TransformTween final : public Tween {
public:
    enum class Property : std::uint8_t { Position, LocalPosition, LocalX, LocalY, LocalScale, LocalRotation };
    TransformTween(Transform& t, Property property, Vec3 end, float duration)
        : Tween(duration), transform_(&t), end_(end), property_(property) {}

protected:
    void Begin() override;
    void Apply(float p) override;

private:
    Transform* transform_;
    Vec3 start_{};
    Vec3 end_;
    Property property_;
};

/// Shakes a vector value around its start and returns to it.
class PunchTween final : public Tween {
public:
    PunchTween(Getter<Vec3> get, Setter<Vec3> set, Vec3 punch, float duration, int vibrato, float elasticity);

protected:
    void Begin() override { start_ = get_(); }
    void Apply(float p) override;

private:
    Getter<Vec3> get_;
    Setter<Vec3> set_;
    Vec3 punch_, start_;
    int vibrato_;
    float elasticity_;
};

/// Tweens and callbacks placed on one time line.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }
    Sequence& Append(Tween& t);
    Sequence& Join(Tween& t);  // starts with the last appended one
    Sequence& Insert(float at, Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float at, Callback cb);

protected:
    void Begin() override {}
    void Apply(float p) override;
    void OnLoopRestart() override;

private:
    struct Item {
        double at;
        std::unique_ptr<Tween> tween;  // null for a callback
        Callback callback;
        bool done = false;
    };
    void Place(double at, Tween& t);
    std::vector<Item> items_;
    double lastStart_ = 0;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    /// Takes ownership of a new tween.
    template <class T>
    T& Add(std::unique_ptr<T> t) {
        T& ref = *t;
        tweens_.push_back(std::move(t));
        return ref;
    }
    void Update(float dt, float unscaledDt);
    int Kill(const void* targetKey, bool complete);
    void KillAll();
    int CountFor(const void* targetKey) const;
    int activeCount() const;
    /// Hands a top-level tween to a sequence.
    std::unique_ptr<Tween> Release(Tween& t);

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
};

/// Shortcuts. Transform tweens target the transform's GameObject.
struct Tweens {
    static Tween& Move(Transform& t, Vec3 to, float duration);
    static Tween& LocalMove(Transform& t, Vec3 to, float duration);
    static Tween& LocalMoveX(Transform& t, float to, float duration);
    static Tween& LocalMoveY(Transform& t, float to, float duration);
    static Tween& Scale(Transform& t, Vec3 to, float duration);
    static Tween& Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    static Tween& Rotate(Transform& t, float toDegrees, float duration);
    static Tween& PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween& PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    /// Generic value tweens (float, int, Vec3, Color).
    template <class T>
    static Tween& To(Tween::Getter<T> get, Tween::Setter<T> set, T end, float duration) {
        return Manager().Add(std::make_unique<ValueTween<T>>(std::move(get), std::move(set), end, duration));
    }
    /// Fades an alpha through a getter and setter, targeted at `target`.
    static Tween& Fade(const Object* target, Tween::Getter<float> get, Tween::Setter<float> set, float to, float duration);
    /// Runs the callback after delay seconds; real time unless ignoreTimeScale is false. The
    /// call dies unrun with `target` (and is killed with its tweens); null only for a callback
    /// that touches no object.
    static Tween& DelayedCall(const Object* target, float delay, Tween::Callback callback, bool ignoreTimeScale = true);
    static Sequence& NewSequence();

    /// Kills every tween on the target without completing it (unless complete); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(Transform& t, bool complete = false);
    static bool IsTweening(const Object* target);
    static TweenManager& Manager();
};

}  // namespace engine
