/*
 * Opens and closes a popup by switching its object on and off. The close button runs a fixed path:
 * a possible interstitial, then CloseCallback, then the virtual Hide, which ends with
 * HideCallback. Other buttons can call Hide directly and so skip the first two.
 */
#include "ui/PopupBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "data/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "ui/UIGameController.h"

void PopupBase::Awake() {
    BaseController::Awake();
    _transform = &transform();
    CloseCallback = engine::ui::Event<>();
}

void PopupBase::Start() { StartBase(); }

void PopupBase::StartBase() {
    // Covers a popup whose Awake has not set the transform yet.
    if (!_transform) _transform = &transform();
    if (auto* close = BtnClose.get()) close->onClick.AddListener(*this, [this] { OnClickClose(); });
}

void PopupBase::OnClickClose() {
    if (services && services->config->ShowInterWhenClickButton && showInterWhenClose) {
        if (auto* main = services ? services->main.get() : nullptr; main && main->UIGame)
            main->UIGame->ShowInterAds("Close" + PopupTypeName());
    }
    // Listeners run while the popup is still active; HideCallback runs after it is switched off.
    CloseCallback.Invoke();
    Hide();
}

void PopupBase::Show() {
    gameObject().SetActive(true);
    engine::GameObject* body = MainObj.get();
    if (!body) return;
    // Showing again in mid-punch would otherwise start from a distorted scale, so the old tween is
    // killed and the scale reset first.
    engine::Tweens::Kill(body->transform());
    body->transform().SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(body->transform(), {0.1f, 0.1f, 1}, 0.3f, 5, 1)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(true);
}

void PopupBase::Hide() {
    gameObject().SetActive(false);
    InvokeAction(HideCallback);
}

void PopupBase::DelayHide(float delay) {
    // The popup is active while shown, so its own routine carries the wait.
    if (!gameObject().activeInHierarchy()) return;
    // The popup and the delay go in as parameters because the coroutine keeps copies of those;
    // captures would die with the temporary lambda at the first wait.
    StartCoroutine([](PopupBase* self, float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        self->Hide();
    }(this, delay));
}

// typeid on the object gives the derived type, so a subclass gets its own name. If demangling
// fails, the raw name is used.
std::string PopupBase::PopupTypeName() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string PopupBase::VersionText() { return "Version " + engine::Application::version(); }
