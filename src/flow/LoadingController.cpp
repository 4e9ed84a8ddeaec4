/*
 * Loads the game scene behind a progress bar and holds its activation until the remote
 * configuration has settled and the app-open ad is dealt with. LoadGameScene, a coroutine, moves
 * the bar and decides on activation. Update runs beside it and sets the two flags it waits for:
 * the ad was shown, or the time for it ran out.
 */
#include "flow/LoadingController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "data/RemoteConfigController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "core/GameInfo.h"
#include "flow/MainController.h"
#include "core/Helpers.h"

std::string LoadingController::FormatPercent(double percent) {
    // .NET's n0 rounds half away from zero.
    const double rounded = std::round(percent);
    return Helpers::FormatMoney(static_cast<long long>(rounded)) + "%";
}

void LoadingController::Start() {
    if (auto* slider = sliderBar.get()) slider->gameObject().SetActive(true);
    if (auto* label = loadingText.get()) label->text = "Loading...";
    StartCoroutine(LoadGameScene());
    GameInfo::TimeLoadingStart = engine::Clock::Monotonic();
}

// True also means that _main is set, which LoadGameScene relies on when it calls _main right after
// this test.
bool LoadingController::RemoteConfigSettled() const {
    auto* main = _main.get();
    return main && main->RemoteConfigController && main->RemoteConfigController->IsLoaded();
}

engine::Routine LoadingController::LoadGameScene() {
    auto op = engine::SceneManager::LoadSceneAsync("Game");
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        // Progress of 0.9 counts as full, since activation is held back from there: 0.45 shows as
        // 50%.
        const float target = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
        if (auto* slider = sliderBar.get()) {
            // The tween holds a weak reference, so it does nothing once the slider is destroyed.
            engine::Ref<engine::ui::Slider> s(slider);
            engine::Tweens::To<float>([s] { return s ? s->value() : 0.0f; },
                                      [s](float v) { if (s) s->SetValue(v); }, target, kStep)
                .SetTarget(slider);
        }
        if (auto* label = loadingText.get()) label->text = FormatPercent(target * 100.0);
        co_await engine::WaitForSeconds(kStep);
        // The 7 s wait is for an app-open ad; a start that may not show one does not wait.
        if (op->progress() >= 0.9f && RemoteConfigSettled() &&
            (_isShowOpenAdsFirstTime || _isTimeOut || !_main->AppOpenAllowedAtStart()))
            op->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

void LoadingController::Update() {
    // An ad is held only once the ads started, which waits for the consent answer.
    auto* ads = _main ? _main->AdController.get() : nullptr;
    // The flag limits this to one ad per loading screen and lets the scene activate.
    if (!_isShowOpenAdsFirstTime && ads && ads->AppOpen().IsAdAvailable() && _main->AppOpenAllowedAtStart()) {
        ads->AppOpen().ShowAdIfAvailable();
        _isShowOpenAdsFirstTime = true;
    }
    if (_tick > kTimeOut) _isTimeOut = true;
    _tick += engine::Time::deltaTime();
}
