/*
 * Runs tweens from creation to disposal on memory and life tokens that are reused. The manager
 * owns the top-level tweens; its per-frame update adds elapsed time and calls Evaluate, which
 * turns that time into a loop and an eased progress and hands the progress to the subclass's
 * Apply. A sequence takes tweens away from the manager and evaluates them itself at their offsets.
 * Killing only sets a flag, so a tween can be killed from a callback while the list is being
 * walked; the update's closing sweep destroys the flagged ones.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Slack in seconds for summed frame times, so that rounding just below a boundary doesn't put off
// a start or an end by a frame.
constexpr double kEps = 1e-6;

// Tween memory in size classes of 64 bytes, kept for reuse once freed.
class TweenMemory {
public:
    // A size is rounded up to its class: 100 bytes fall in class 2 and get a 128-byte block. Sizes
    // above 1472 bytes (23 classes of 64) bypass the lists and use the heap directly.
    static constexpr std::size_t kClass = 64, kClasses = 24;
    void* Take(std::size_t size) {
        const std::size_t c = (size + kClass - 1) / kClass;
        if (c >= kClasses) return ::operator new(size);
        std::lock_guard lock(mutex_);
        auto& list = free_[c];
        if (list.empty()) return ::operator new(c * kClass);
        void* p = list.back();
        list.pop_back();
        return p;
    }
    void Give(void* p, std::size_t size) noexcept {
        // The class is worked out again from the size, so the size must be the one given to Take,
        // or the block would land in a list of another block size.
        const std::size_t c = (size + kClass - 1) / kClass;
        if (c >= kClasses) return ::operator delete(p);
        std::lock_guard lock(mutex_);
        try {
            // Growing the list can throw, and this function must not; the block is then freed
            // instead of kept.
            free_[c].push_back(p);
        } catch (...) {
            ::operator delete(p);
        }
    }

private:
    std::mutex mutex_;
    std::array<std::vector<void*>, kClasses> free_;
};

TweenMemory& Memory() {
    static auto* memory = new TweenMemory;  // never freed: tweens may die during static teardown
    return *memory;
}

// Life tokens of dead tweens that no Ref holds any more, to be alive again for new tweens.
class SpareTokens {
public:
    // Room for every token kept: giving one back never allocates (and so never throws).
    SpareTokens() { spare_.reserve(kKept); }
    std::shared_ptr<LifeToken> Take() {
        std::lock_guard lock(mutex_);
        // A token a Ref still holds cannot come back yet. The look goes round the list a few
        // tokens at a time, so one held for a while is met again once it is free.
        const std::size_t n = spare_.size();
        for (std::size_t k = 0; k < n && k < 16; ++k) {
            if (next_ >= n) next_ = 0;
            auto& t = spare_[next_];
            // A count of one means that this list is the only holder. Reviving a token someone
            // still holds would make a dead tween look alive to them.
            if (t.use_count() != 1) {
                ++next_;
                continue;
            }
            std::shared_ptr<LifeToken> out = std::move(t);
            // The last token fills the gap, so removal shifts nothing. next_ stays put and looks
            // at the moved token next time.
            t = std::move(spare_.back());
            spare_.pop_back();
            return out;
        }
        return nullptr;
    }
    void Give(const std::shared_ptr<LifeToken>& t) noexcept {
        std::lock_guard lock(mutex_);
        // Beyond the limit the token isn't kept and goes away with its last holder.
        if (spare_.size() >= kKept) return;
        spare_.push_back(t);
    }

private:
    static constexpr std::size_t kKept = 4096;
    std::mutex mutex_;
    std::vector<std::shared_ptr<LifeToken>> spare_;
    std::size_t next_ = 0;
};

SpareTokens& Tokens() {
    // Never freed either: a tween destroyed during static teardown still gives its token back.
    static auto* tokens = new SpareTokens;
    return *tokens;
}

}  // namespace

void* Tween::operator new(std::size_t size) { return Memory().Take(size); }

Tween::CallbackBlock& Tween::Callbacks() {
    // Made on the first callback set, so a tween without callbacks carries only a null pointer.
    if (!callbacks_) callbacks_ = ::new (Memory().Take(sizeof(CallbackBlock))) CallbackBlock();
    return *callbacks_;
}

Tween::Callback Tween::TakeComplete() {
    if (!callbacks_ || !callbacks_->complete) return {};
    // Moved out so that the caller runs it from its own local and not from the tween's block.
    return std::move(callbacks_->complete);
}
void Tween::operator delete(void* p, std::size_t size) noexcept { Memory().Give(p, size); }

Tween::Tween(float duration)
    : Object(Tokens().Take()), createdFrame_(World::Exists() ? World::Get().frame() : 0),
      duration_(duration < 0 ? 0 : duration) {}

// The token goes back to the spares; it reads dead once the object base is gone.
Tween::~Tween() {
    if (callbacks_) {
        // The block was built in raw pooled memory, so its destructor is called by hand before the
        // memory goes back under the same size.
        callbacks_->~CallbackBlock();
        Memory().Give(callbacks_, sizeof(CallbackBlock));
    }
    Tokens().Give(ownToken());
}

Tween& Tween::SetTarget(const Object* target) {
    targetKey_ = target;
    // Sharing the token lets targetDead() tell that the target is gone without touching the target
    // itself; the key is only compared.
    targetLife_ = target ? target->lifeToken() : nullptr;
    return *this;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) {
        // Lands on the final value, starting the tween first if it never ran. With delay 0.5,
        // duration 1 and 2 loops this evaluates time 2.5. An endless tween has no end and stays
        // where it is.
        if (loops_ > 0) Evaluate(fullDuration());
        // Set before the callback, so a Kill on this tween from inside it returns at once.
        killed_ = true;
        if (auto cb = TakeComplete()) cb();
        return;
    }
    killed_ = true;
}

bool Tween::Evaluate(double t) {
    if (t + kEps < delay_) return false;
    if (!started_) {
        started_ = true;
        invDuration_ = duration_ > 0 ? 1.0 / duration_ : 0;
        // The start value is captured only now, after the delay, and before the start callback can
        // change it.
        Begin();
        if (callbacks_ && callbacks_->start) callbacks_->start();
    }
    const double local = t > delay_ ? t - delay_ : 0.0;
    bool finished = false;
    long loop = 0;
    double frac = 1;
    if (duration_ <= 0) {
        finished = true;
        loop = loops_ > 0 ? loops_ - 1 : 0;
    } else if (loops_ > 0 && local + kEps >= static_cast<double>(duration_) * loops_) {
        // frac stays 1, so the last loop shows its end and not the start of another. With duration
        // 0.5 and 3 loops, local 1.5 gives loop 2 and frac 1, while local 1.2 gives phase 2.4, so
        // loop 2 and frac 0.4.
        finished = true;
        loop = loops_ - 1;
    } else {
        // local >= 0, so truncation is the floor.
        const double phase = local * invDuration_;
        loop = static_cast<long>(phase);
        frac = phase - static_cast<double>(loop);
    }
    // Several loops passed in one long frame count as a single restart.
    if (loop > lastLoop_) {
        lastLoop_ = loop;
        OnLoopRestart();
    }
    float p = static_cast<float>(frac);
    // Odd loops run backwards, so a yoyo of 2 loops ends in loop 1 with p = 0, back at its start
    // value.
    if (loopType_ == LoopType::Yoyo && (loop & 1)) p = 1 - p;
    // p is within [0, 1]: the two eases most tweens run need no clamping and no call.
    float eased;
    if (ease_ == Ease::Unset || ease_ == Ease::OutQuad) eased = p * (2 - p);
    else if (ease_ == Ease::Linear) eased = p;
    else eased = engine::Evaluate(ease_, p);
    Apply(eased);
    // hasUpdate_ is set only by OnUpdate, which has made the block, so callbacks_ needs no test
    // here.
    if (hasUpdate_) callbacks_->update();
    return finished;
}

void TransformTween::Begin() {
    switch (property_) {
        case Property::Position: start_ = transform_->position(); break;
        case Property::LocalPosition: start_ = transform_->localPosition(); break;
        // The single-axis cases and rotation use one component of start_; Apply and the shortcuts
        // must use the same one.
        case Property::LocalX: start_.x = transform_->localPosition().x; break;
        case Property::LocalY: start_.y = transform_->localPosition().y; break;
        case Property::LocalScale: start_ = transform_->localScale(); break;
        case Property::LocalRotation: start_.x = transform_->localRotation(); break;
    }
}

void TransformTween::Apply(float p) {
    switch (property_) {
        case Property::Position: transform_->SetPosition(Lerp(start_, end_, p)); break;
        case Property::LocalPosition: transform_->SetLocalPosition(Lerp(start_, end_, p)); break;
        case Property::LocalX: {
            // Reads the current position every frame and replaces one axis, so a LocalX and a
            // LocalY tween can run on the same transform together.
            Vec3 v = transform_->localPosition();
            v.x = Lerp(start_.x, end_.x, p);
            transform_->SetLocalPosition(v);
            break;
        }
        case Property::LocalY: {
            Vec3 v = transform_->localPosition();
            v.y = Lerp(start_.y, end_.y, p);
            transform_->SetLocalPosition(v);
            break;
        }
        case Property::LocalScale: transform_->SetLocalScale(Lerp(start_, end_, p)); break;
        case Property::LocalRotation: transform_->SetLocalRotation(Lerp(start_.x, end_.x, p)); break;
    }
}

PunchTween::PunchTween(Getter<Vec3> get, Setter<Vec3> set, Vec3 punch, float duration, int vibrato, float elasticity)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)), punch_(punch), vibrato_(vibrato < 1 ? 1 : vibrato),
      elasticity_(std::clamp(elasticity, 0.f, 1.f)) {
    // Linear, so that the swings are evenly spaced in time.
    SetEase(Ease::Linear);
}

void PunchTween::Apply(float p) {
    // Makes vibrato_ half waves, damps the negative ones by elasticity_ and fades them all by 1 -
    // p. With vibrato 2 and elasticity 0.5, p = 0.25 gives 0.75 of the punch, p = 0.75 gives
    // -0.125, and p = 1 is back at the start.
    float swing = std::sin(p * ease_detail::kPi * static_cast<float>(vibrato_));
    if (swing < 0) swing *= elasticity_;
    set_(start_ + punch_ * (swing * (1 - p)));
}

// --- Sequence ---

void Sequence::Place(double at, Tween& t) {
    // Only a tween the manager still holds can be placed; one already in a sequence yields null
    // and is left alone. From here on the sequence owns it and drives its time.
    auto owned = Tweens::Manager().Release(t);
    if (!owned) return;
    owned->nested_ = true;
    // Grows the sequence to contain the item: at 1 with delay 0.2 and duration 0.5 it lasts at
    // least 1.7.
    duration_ = static_cast<float>(std::max<double>(duration_, at + owned->fullDuration()));
    items_.push_back({at, std::move(owned), nullptr});
}

Sequence& Sequence::Append(Tween& t) {
    // Noted before Place moves the end. After a first Append of 1 second, Join starts at 0 and the
    // next Append at 1.
    lastStart_ = duration_;
    Place(duration_, t);
    return *this;
}

Sequence& Sequence::Join(Tween& t) {
    Place(lastStart_, t);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& t) {
    Place(at, t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastStart_ is untouched, so a Join after an interval still lines up with the last appended
    // tween.
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) { return InsertCallback(duration_, std::move(cb)); }

Sequence& Sequence::InsertCallback(float at, Callback cb) {
    // A callback placed past the end lengthens the sequence, since Apply never gets beyond
    // duration_.
    duration_ = std::max(duration_, at);
    items_.push_back({at, nullptr, std::move(cb)});
    return *this;
}

void Sequence::Apply(float p) {
    // Items are visited in the order they were added, not by time: when one step passes two
    // callbacks, the one added first runs first.
    const double now = static_cast<double>(p) * duration_;
    for (auto& item : items_) {
        if (!item.tween) {
            if (!item.done && now + kEps >= item.at) {
                item.done = true;
                if (item.callback) item.callback();
            }
            continue;
        }
        Tween& t = *item.tween;
        const double local = now - item.at;
        // A child not yet reached is left alone so that it doesn't capture its start value early.
        // One that has started is still evaluated, at its own time 0, when a loop takes the
        // sequence back before it.
        if (local < -kEps && !t.started_) continue;
        const bool finished = t.Evaluate(std::max(0.0, local));
        // A finished child is evaluated again on later frames; done limits its completion to once
        // per loop. The callback is called in place, not taken out, so that it can run again in
        // the next loop.
        if (finished && !item.done) {
            item.done = true;
            if (t.callbacks_ && t.callbacks_->complete) t.callbacks_->complete();
        }
    }
}

void Sequence::OnLoopRestart() {
    for (auto& item : items_) item.done = false;
}

// --- manager ---

TweenManager::TweenManager() { tweens_.reserve(256); }
TweenManager::~TweenManager() = default;

void TweenManager::Update(float dt, float unscaledDt) {
    const auto frame = World::Get().frame();
    // Fixed before the loop: tweens added by callbacks go to the end and wait for the next update.
    // References to running tweens survive that growth, as each tween has its own heap block.
    const size_t count = tweens_.size();
    // Ended tweens are dropped in a second pass over the list, only when this pass met one: a
    // frame where every tween runs on does not touch them all twice. (One killed by a callback
    // after its turn is met, and dropped, next frame.)
    size_t ended = 0;
    for (size_t i = 0; i < count; ++i) {
        // Tweens live apart on the heap, their targets' life tokens too: fetch a few ahead
        // while this one runs (the tween first, its token once the tween is near).
        if (i + 8 < count) __builtin_prefetch(tweens_[i + 8].get());
        if (i + 4 < count) __builtin_prefetch(tweens_[i + 4]->targetLife_.get());
        Tween& t = *tweens_[i];
        if (t.killed_) {
            ++ended;
            continue;
        }
        // Tested before the pause, so a paused tween is dropped too when its target dies.
        if (t.targetDead()) {
            t.killed_ = true;
            ++ended;
            continue;
        }
        if (t.paused_) continue;
        if (t.createdFrame_ == frame) continue;  // starts counting next frame
        t.elapsed_ += t.realtime_ ? unscaledDt : dt;
        const bool finished = t.Evaluate(t.elapsed_);
        // An update callback may have killed the tween during Evaluate; its completion must then
        // not run.
        if (finished && !t.killed_) {
            t.killed_ = true;
            if (auto cb = t.TakeComplete()) cb();
        }
        if (t.killed_) ++ended;
    }
    if (ended > 0) std::erase_if(tweens_, [](const auto& t) { return t->killed_; });
}

int TweenManager::Kill(const void* targetKey, bool complete) {
    // Tweens without a target have a null key, so a null request must not match them all.
    if (!targetKey) return 0;
    int killed = 0;
    // The size is read again each round because completion callbacks may add tweens; new ones with
    // this key are killed as well. Tweens inside a sequence aren't in this list and aren't found.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.killed_ || t.targetKey_ != targetKey) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
    // No completion runs here, and the tweens are destroyed at once rather than at the next
    // update.
    for (auto& t : tweens_) t->killed_ = true;
    tweens_.clear();
}

int TweenManager::CountFor(const void* targetKey) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](const auto& t) { return !t->killed_ && t->targetKey_ == targetKey; }));
}

int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed_; }));
}

std::unique_ptr<Tween> TweenManager::Release(Tween& t) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& p) { return p.get() == &t; });
    if (it == tweens_.end()) return nullptr;
    auto owned = std::move(*it);
    tweens_.erase(it);
    return owned;
}

// --- shortcuts ---

TweenManager& Tweens::Manager() { return World::Get().tweens(); }

namespace {
Tween& OnTransform(Transform& t, TransformTween::Property property, Vec3 end, float duration) {
    // Targeting the GameObject ties the raw transform pointer to its life: the manager drops the
    // tween before using the pointer again once that object is dead.
    return Tweens::Manager().Add(std::make_unique<TransformTween>(t, property, end, duration)).SetTarget(&t.gameObject());
}
}  // namespace

Tween& Tweens::Move(Transform& t, Vec3 to, float duration) {
    return OnTransform(t, TransformTween::Property::Position, to, duration);
}

Tween& Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
    return OnTransform(t, TransformTween::Property::LocalPosition, to, duration);
}

Tween& Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return OnTransform(t, TransformTween::Property::LocalX, {to, 0, 0}, duration);
}

Tween& Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return OnTransform(t, TransformTween::Property::LocalY, {0, to, 0}, duration);
}

Tween& Tweens::Scale(Transform& t, Vec3 to, float duration) {
    return OnTransform(t, TransformTween::Property::LocalScale, to, duration);
}

Tween& Tweens::Rotate(Transform& t, float toDegrees, float duration) {
    return OnTransform(t, TransformTween::Property::LocalRotation, {toDegrees, 0, 0}, duration);
}

Tween& Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    // The getter and setter hold the transform by reference, so here too the target set below is
    // what ends the tween in time.
    return Manager()
        .Add(std::make_unique<PunchTween>([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, punch,
                                          duration, vibrato, elasticity))
        .SetTarget(&t.gameObject());
}

Tween& Tweens::PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Manager()
        .Add(std::make_unique<PunchTween>([&t] { return t.localPosition(); },
                                          [&t](Vec3 v) { t.SetLocalPosition(v); }, punch, duration, vibrato, elasticity))
        .SetTarget(&t.gameObject());
}

Tween& Tweens::Fade(const Object* target, Tween::Getter<float> get, Tween::Setter<float> set, float to, float duration) {
    return To<float>(std::move(get), std::move(set), to, duration).SetTarget(target);
}

Tween& Tweens::DelayedCall(const Object* target, float delay, Tween::Callback callback, bool ignoreTimeScale) {
    // A plain Tween shows nothing and serves as a timer, with the wait as its duration. A delay of
    // 0 completes at its first evaluation, on a later frame. The constructor is protected, which
    // rules out make_unique.
    auto& t = Manager().Add(std::unique_ptr<Tween>(new Tween(delay)));
    t.SetUpdate(ignoreTimeScale).OnComplete(std::move(callback)).SetEase(Ease::Linear);
    if (target) t.SetTarget(target);
    return t;
}

Sequence& Tweens::NewSequence() { return Manager().Add(std::make_unique<Sequence>()); }

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }

// Uses the GameObject's address because that is the key the transform shortcuts set.
int Tweens::Kill(Transform& t, bool complete) { return Manager().Kill(&t.gameObject(), complete); }

bool Tweens::IsTweening(const Object* target) { return Manager().CountFor(target) > 0; }

}  // namespace engine
