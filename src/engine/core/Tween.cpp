#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr double kEps = 1e-6;
}

Tween::Tween(float duration)
    : duration_(duration < 0 ? 0 : duration), createdFrame_(Runtime::Exists() ? Runtime::Get().frameCount : 0) {}

Tween::~Tween() = default;

Tween& Tween::SetTarget(const Object* target) {
    targetKey_ = target;
    targetLife_ = target ? target->lifeToken() : nullptr;
    return *this;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) {
        if (loops_ > 0) Evaluate(fullDuration());
        killed_ = true;
        if (onComplete_) {
            auto cb = std::move(onComplete_);
            cb();
        }
        return;
    }
    killed_ = true;
}

bool Tween::Evaluate(double t) {
    if (t + kEps < delay_) return false;
    if (!started_) {
        started_ = true;
        Begin();
        if (onStart_) onStart_();
    }
    const double local = std::max(0.0, t - delay_);
    bool finished = false;
    long loop = 0;
    double frac = 1;
    if (duration_ <= 0) {
        finished = true;
        loop = loops_ > 0 ? loops_ - 1 : 0;
    } else if (loops_ > 0 && local + kEps >= static_cast<double>(duration_) * loops_) {
        finished = true;
        loop = loops_ - 1;
    } else {
        loop = static_cast<long>(std::floor(local / duration_));
        frac = (local - static_cast<double>(loop) * duration_) / duration_;
    }
    if (loop > lastLoop_) {
        lastLoop_ = loop;
        OnLoopRestart();
    }
    float p = static_cast<float>(frac);
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    Apply(engine::Evaluate(ease_, p));
    if (onUpdate_) onUpdate_();
    return finished;
}

PunchTween::PunchTween(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration, int vibrato,
                       float elasticity)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)), punch_(punch), vibrato_(vibrato < 1 ? 1 : vibrato),
      elasticity_(std::clamp(elasticity, 0.f, 1.f)) {
    SetEase(Ease::Linear);
}

void PunchTween::Apply(float p) {
    float swing = std::sin(p * ease_detail::kPi * static_cast<float>(vibrato_));
    if (swing < 0) swing *= elasticity_;
    set_(start_ + punch_ * (swing * (1 - p)));
}

// --- Sequence ---

void Sequence::Place(double at, Tween& t) {
    auto owned = Tweens::Manager().Release(t);
    if (!owned) return;
    owned->nested_ = true;
    duration_ = static_cast<float>(std::max<double>(duration_, at + owned->fullDuration()));
    items_.push_back({at, std::move(owned), nullptr});
}

Sequence& Sequence::Append(Tween& t) {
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
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) { return InsertCallback(duration_, std::move(cb)); }

Sequence& Sequence::InsertCallback(float at, Callback cb) {
    duration_ = std::max(duration_, at);
    items_.push_back({at, nullptr, std::move(cb)});
    return *this;
}

void Sequence::Apply(float p) {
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
        if (local < -kEps && !t.started_) continue;
        const bool finished = t.Evaluate(std::max(0.0, local));
        if (finished && !item.done) {
            item.done = true;
            if (t.onComplete_) t.onComplete_();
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
    const auto frame = Runtime::Get().frameCount;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.killed_) continue;
        if (t.targetDead()) {
            t.killed_ = true;
            continue;
        }
        if (t.paused_) continue;
        if (t.createdFrame_ == frame) continue;  // starts counting next frame
        t.elapsed_ += t.realtime_ ? unscaledDt : dt;
        const bool finished = t.Evaluate(t.elapsed_);
        if (finished && !t.killed_) {
            t.killed_ = true;
            if (t.onComplete_) {
                auto cb = std::move(t.onComplete_);
                cb();
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed_; });
}

int TweenManager::Kill(const void* targetKey, bool complete) {
    if (!targetKey) return 0;
    int killed = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.killed_ || t.targetKey_ != targetKey) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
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

TweenManager& Tweens::Manager() { return Runtime::Get().tweens(); }

namespace {
template <class T>
Tween& Targeted(Transform& tr, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return Tweens::To<T>(std::move(get), std::move(set), end, duration).SetTarget(&tr.gameObject());
}
}  // namespace

Tween& Tweens::Move(Transform& t, Vec3 to, float duration) {
    return Targeted<Vec3>(t, [&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, to, duration);
}

Tween& Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
    return Targeted<Vec3>(t, [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween& Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return Targeted<float>(
        t, [&t] { return t.localPosition().x; },
        [&t](float x) { auto p = t.localPosition(); p.x = x; t.SetLocalPosition(p); }, to, duration);
}

Tween& Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return Targeted<float>(
        t, [&t] { return t.localPosition().y; },
        [&t](float y) { auto p = t.localPosition(); p.y = y; t.SetLocalPosition(p); }, to, duration);
}

Tween& Tweens::Scale(Transform& t, Vec3 to, float duration) {
    return Targeted<Vec3>(t, [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to, duration);
}

Tween& Tweens::Rotate(Transform& t, float toDegrees, float duration) {
    return Targeted<float>(t, [&t] { return t.localRotation(); }, [&t](float r) { t.SetLocalRotation(r); }, toDegrees,
                           duration);
}

Tween& Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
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

Tween& Tweens::Fade(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    return To<float>(std::move(get), std::move(set), to, duration).SetTarget(target);
}

Tween& Tweens::DelayedCall(const Object* target, float delay, Tween::Callback callback, bool ignoreTimeScale) {
    auto& t = Manager().Add(std::unique_ptr<Tween>(new Tween(delay)));
    t.SetUpdate(ignoreTimeScale).OnComplete(std::move(callback)).SetEase(Ease::Linear);
    if (target) t.SetTarget(target);
    return t;
}

Sequence& Tweens::NewSequence() { return Manager().Add(std::make_unique<Sequence>()); }

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }

int Tweens::Kill(Transform& t, bool complete) { return Manager().Kill(&t.gameObject(), complete); }

bool Tweens::IsTweening(const Object* target) { return Manager().CountFor(target) > 0; }

}  // namespace engine
