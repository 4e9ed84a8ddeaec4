/*
 * Switches a button between a loading state, with the animator's integer at 1 and presses off, and
 * a ready state that reverses both. Enabling the object also clears the loading flag.
 */
#include "ui/ButtonAd.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void ButtonAd::Awake() {
    if (!button) button = gameObject().GetComponent<engine::ui::Button>();
    if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
}

void ButtonAd::OnEnable() {
    if (auto* b = button.get()) b->interactable = true;
    _isLoading = false;
}

void ButtonAd::SetLoading() {
    auto* b = button.get();
    engine::Log::Info(fmt::format("Set Loading: {} {}", _isLoading, b && b->interactable));
    if (auto* a = _animator.get()) a->SetInteger(Loading, 1);
    _isLoading = true;
    if (b) b->interactable = false;
}

void ButtonAd::SetLoadDone() {
    if (gameObject().activeInHierarchy()) LoadDone();
}

void ButtonAd::LoadDone() {
    auto* b = button.get();
    engine::Log::Info(fmt::format("Set Load Done: {} {}", _isLoading, b && b->interactable));
    // Without a load in progress nothing changes, so a stray call cannot re-enable a button that
    // was switched off elsewhere.
    if (!_isLoading) return;
    if (auto* a = _animator.get()) a->SetInteger(Loading, 0);
    if (b) b->interactable = true;
    _isLoading = false;
}
