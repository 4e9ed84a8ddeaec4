/*
 * Loops a jab on the first child: Show restarts it from rest, and Hide kills it before
 * deactivating the object.
 */
#include "tutorial/HandPointHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"

namespace Tutorial {

void HandPointHint::Awake() {
    _transform = &transform();
    _transformHand = _transform->childCount() > 0 ? _transform->GetChild(0) : nullptr;
}

void HandPointHint::Show() {
    const bool wasActive = gameObject().activeInHierarchy();
    gameObject().SetActive(true);
    if (!wasActive) engine::ui::Canvas::UpdateAll();  // see TutorialHand: the first layout places it
    // Looks the hand up again if Awake has not run or found no child.
    if (!_transformHand) Awake();
    if (!_transformHand) return;
    // Killed before the reset, or the old tween could move the hand off its rest position.
    engine::Tweens::Kill(*_transformHand);
    _transformHand->SetLocalPosition({0, 0, 0});
    engine::Tweens::PunchPosition(*_transformHand, {0, -JAB, 0}, 1.0f, 2, 0.5f).SetLoops(-1);
}

void HandPointHint::Hide() {
    if (_transformHand) engine::Tweens::Kill(*_transformHand);
    gameObject().SetActive(false);
}

}  // namespace Tutorial
