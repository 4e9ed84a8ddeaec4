/*
 * Fits safe-area rectangles to the screen by turning pixel bounds into anchor fractions. Helpers
 * join a shared static list in Awake and leave it on destruction, and the one at the front
 * compares the screen with the shared last-seen values each frame. A safe-area change re-anchors
 * the listed helpers, while orientation and size changes only fire the shared event.
 */
#include "ui/CanvasHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"

CanvasHelper::ScreenOrientation CanvasHelper::CurrentOrientation() {
    // A square screen counts as portrait.
    return engine::Screen::width() > engine::Screen::height() ? ScreenOrientation::Landscape
                                                              : ScreenOrientation::Portrait;
}

void CanvasHelper::ResetStatics() {
    helpers.clear();
    OnResolutionOrOrientationChanged.RemoveAllListeners();
    screenChangeVarsInitialized = false;
    lastOrientation = ScreenOrientation::Portrait;
    lastResolution = {};
    lastSafeArea = {};
}

void CanvasHelper::Awake() {
    BaseController::Awake();
    const bool listed = std::any_of(helpers.begin(), helpers.end(), [this](const auto& h) { return h.get() == this; });
    if (!listed) helpers.push_back(this);
    canvas = gameObject().GetComponent<engine::ui::Canvas>();
    rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    if (engine::Transform* child = transform().Find("SafeArea"))
        safeAreaTransform = child->gameObject().GetComponent<engine::ui::RectTransform>();
    // Only the first helper takes the baseline; a later one overwriting it could hide a change the
    // watcher has not yet seen.
    if (!screenChangeVarsInitialized) {
        lastOrientation = CurrentOrientation();
        lastResolution = {engine::Screen::width(), engine::Screen::height()};
        lastSafeArea = engine::Screen::safeArea();
        screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasHelper::OnDestroy() {
    BaseController::OnDestroy();
    std::erase_if(helpers, [this](const auto& h) { return !h || h.get() == this; });
}

void CanvasHelper::Update() {
    // Dead helpers leave the list, so the first live one is the watcher.
    std::erase_if(helpers, [](const auto& h) { return !h; });
    if (helpers.empty() || helpers.front().get() != this) return;
    // Desktop windows resize too, so the watch runs on every platform.
    if (CurrentOrientation() != lastOrientation) OrientationChanged();
    if (!(engine::Screen::safeArea() == lastSafeArea)) SafeAreaChanged();
    const Resolution now{engine::Screen::width(), engine::Screen::height()};
    // An orientation change has already stored the new size, so this comparison then matches and
    // the event fires once, not twice.
    if (!(now == lastResolution)) ResolutionChanged();
}

void CanvasHelper::ApplySafeArea() {
    auto* area = safeAreaTransform.get();
    if (!area) return;
    const engine::Rect safe = engine::Screen::safeArea();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // A screen without size would mean dividing by zero, so the anchors keep their previous
    // values.
    if (w <= 0 || h <= 0) return;
    // On a 1000 by 2000 screen with a safe area at y 100, full width and 1800 high, the anchors
    // become (0, 0.05) and (1, 0.95).
    area->anchorMin = {safe.x / w, safe.y / h};
    area->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    // With no extra size and no offset, the rectangle matches its anchors exactly.
    area->sizeDelta = {0, 0};
    area->SetAnchoredPosition({0, 0});
}

void CanvasHelper::OrientationChanged() {
    lastOrientation = CurrentOrientation();
    lastResolution = {engine::Screen::width(), engine::Screen::height()};
    OnResolutionOrOrientationChanged.Invoke();
}

void CanvasHelper::ResolutionChanged() {
    lastResolution = {engine::Screen::width(), engine::Screen::height()};
    OnResolutionOrOrientationChanged.Invoke();
}

void CanvasHelper::SafeAreaChanged() {
    lastSafeArea = engine::Screen::safeArea();
    for (const auto& h : helpers)
        if (auto* helper = h.get()) helper->ApplySafeArea();
}
