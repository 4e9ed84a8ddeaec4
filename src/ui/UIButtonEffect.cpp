/*
 * Shrinks a button to nine tenths with a click sound on press and brings it back on release,
 * unless its Button refuses clicks.
 */
#include "ui/UIButtonEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "core/IAudio.h"

void UIButtonEffect::Awake() {
    BaseController::Awake();
    // Both tweens aim at values derived from this stored scale, so repeated presses do not add up.
    _originScale = transform().localScale();
}

bool UIButtonEffect::Blocked() const {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    return button && !button->IsInteractable();
}

void UIButtonEffect::OnPointerDown(const engine::PointerEventData&) {
    if (Blocked()) return;
    if (auto* audio = IAudio::Player()) audio->PlayOneShot("Sounds/Click", 1);
    engine::Tweens::Scale(transform(), _originScale * 0.9f, 0.1f).SetUpdate(true);
}

void UIButtonEffect::OnPointerUp(const engine::PointerEventData&) {
    if (Blocked()) return;
    engine::Tweens::Scale(transform(), _originScale, 0.1f).SetUpdate(true);
}
