/*
 * Asks for consent, stops the game clock the first time the dialog is enabled and stores the
 * answer. Both buttons lead to Answer, which restarts the clock, records the choice, marks the
 * question as answered, logs it and hides the dialog. _holdsClock says whether this dialog still
 * has to restart the clock, so that is done once, by Answer or by OnDisable.
 */
#include "ui/PopupGDPR.h"

#include "analytics/AnalyticController.h"
#include "core/GameInfo.h"
#include "data/DataManager.h"
#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "flow/GameServices.h"

void PopupGDPR::Start() {
    StartBase();
    if (auto* accept = BtnAccpet.get()) accept->onClick.AddListener(*this, [this] { OnClickAccept(); });
    if (auto* later = BtnNotNow.get()) later->onClick.AddListener(*this, [this] { OnClickNotNow(); });
    if (auto* policy = BtnPrivacyPolicy.get())
        policy->onClick.AddListener(*this, [] { engine::Application::OpenURL(IntegrationValues::General::LinkPolicy); });
}

void PopupGDPR::OnEnable() {
    // Only the first opening stops the clock; _stoppedOnce is not reset, so a later one leaves the
    // time scale alone.
    if (_stoppedOnce) return;
    _stoppedOnce = true;
    _holdsClock = true;
    engine::Time::SetTimeScale(0);
}

void PopupGDPR::OnDisable() {
    // Hidden without an answer (every popup hidden at once): the game must not stay frozen.
    if (!_holdsClock) return;
    _holdsClock = false;
    engine::Time::SetTimeScale(1);
}

void PopupGDPR::OnClickAccept() { Answer(true); }

void PopupGDPR::OnClickNotNow() { Answer(false); }

void PopupGDPR::Answer(bool accepted) {
    if (_holdsClock) {
        // Cleared before Hide, so an OnDisable that follows finds nothing left to restore and does
        // not set the time scale again.
        _holdsClock = false;
        engine::Time::SetTimeScale(1);
    }
    // Not now also withdraws an earlier Accept when the dialog was opened from Settings.
    if (services) services->records->UserData.SetIsAcceptGDPR(accepted);
    GameInfo::IsConsentAnswered = true;
    if (auto* analytics = services ? services->analytics.get() : nullptr) {
        if (accepted) analytics->LogAcceptGDPR();
        else analytics->LogDeclineGDPR();
    }
    Hide();
}
