/*
 * Turns a popup kind into the popup object held for it and passes show, hide and is-showing calls
 * on to that object. The three calls share one lookup, so a kind without a popup makes Show and
 * Hide do nothing and IsShowing answer false. Hiding everything goes another way: it walks the
 * child objects and switches them off.
 */
#include "ui/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "ui/PopupAlert.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupComplete.h"
#include "ui/PopupDebug.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoInternet.h"
#include "ui/PopupPause.h"
#include "ui/PopupRate.h"
#include "ui/PopupSetting.h"
#include "ui/PopupUpdateNewVersion.h"

void PopupController::Awake() { BaseController::Awake(); }

void PopupController::Start() { engine::SceneManager::DontDestroyOnLoad(&gameObject()); }

// A popup that must undo something when it is closed this way has to do it in OnDisable, as
// PopupGDPR does with the game clock.
void PopupController::HideAll() {
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto& popup = transform().GetChild(i)->gameObject(); popup.activeSelf()) popup.SetActive(false);
}

PopupBase* PopupController::Get(PopupKind kind) const {
    switch (kind) {
        case PopupKind::Setting: return PopupSetting.get();
        case PopupKind::Rate: return PopupRate.get();
        case PopupKind::GDPR: return PopupGDPR.get();
        case PopupKind::UpdateNewVersion: return PopupUpdateNewVersion.get();
        case PopupKind::NoInternet: return PopupNoInternet.get();
        case PopupKind::Loading: return PopupLoading.get();
        case PopupKind::Alert: return PopupAlert.get();
        case PopupKind::Debug: return PopupDebug.get();
        case PopupKind::Complete: return PopupComplete.get();
        case PopupKind::Shop: return PopupShop.get();
        case PopupKind::Pause: return PopupPause.get();
        case PopupKind::ChallengeMode: return PopupChallengeMode.get();
    }
    // The switch has no default, so a compiler's switch warning can point at a newly added kind
    // that still needs its case.
    return nullptr;
}

void PopupController::Show(PopupKind kind) {
    if (auto* popup = Get(kind)) popup->Show();
}

void PopupController::Hide(PopupKind kind) {
    if (auto* popup = Get(kind)) popup->Hide();
}

bool PopupController::IsShowing(PopupKind kind) const {
    const PopupBase* popup = Get(kind);
    return popup && popup->IsShowing();
}

// Bypasses Get because the overload that takes a text is called on PopupAlert itself, not through
// PopupBase.
void PopupController::ShowAlert(const std::string& message) {
    if (auto* alert = PopupAlert.get()) alert->Show(message);
}
