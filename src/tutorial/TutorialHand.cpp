#include "tutorial/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"

namespace Tutorial {

void TutorialHand::Begin() {
    const bool wasActive = gameObject().activeInHierarchy();
    gameObject().SetActive(true);
    // An interface hand is placed by the layout pass when it first shows; let that happen
    // before it is put on a screen point.
    if (!wasActive) engine::ui::Canvas::UpdateAll();
    engine::Tweens::Kill(transform());
    _follow = nullptr;
}

void TutorialHand::Follow(std::function<std::optional<engine::Vec3>()> where) { _follow = std::move(where); }

void TutorialHand::LateUpdate() {
    if (!_follow) return;
    const std::optional<engine::Vec3> now = _follow();
    if (!now) return;
    const engine::Vec3 d = *now - _target;
    // Half a pixel: the tap's own motion never counts, a new layout always does.
    if (d.x * d.x + d.y * d.y < 0.25f) return;
    engine::Tweens::Kill(transform());
    StartTapping(*now);
}

bool TutorialHand::IsShowing() const { return gameObject().activeInHierarchy(); }

void TutorialHand::SuggestClickTarget(engine::Vec3 position) {
    Begin();
    StartTapping(position);
}

void TutorialHand::StartTapping(engine::Vec3 position) {
    _target = position;
    transform().SetPosition(position);
    engine::Tweens::Move(transform(), position + engine::Vec3{0, -TAP_DEPTH, 0}, TAP_TIME)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialHand::MoveTo(engine::Vec3 position, float duration, std::function<void()> callback) {
    Begin();
    _target = position;
    // The tween dies with the hand, so a destroyed hand never calls back.
    engine::Tweens::Move(transform(), position, duration)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([cb = std::move(callback)] {
            if (cb) cb();
        });
}

void TutorialHand::Hide() {
    // Deactivating does not stop tweens here; stop them so a hidden hand never calls back.
    engine::Tweens::Kill(transform());
    _follow = nullptr;
    gameObject().SetActive(false);
}

}  // namespace Tutorial
