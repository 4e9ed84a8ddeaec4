/*
 * Freezes the game clock when the dialog is first enabled and lets it run again on Accept or on
 * being disabled. _holdsClock marks that this dialog owes the restart.
 */
#include "ui/PopupGDPR.h"

#include "analytics/AnalyticController.h"
#include "data/DataManager.h"
#include "data/ISCONST.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "flow/MainController.h"

void PopupGDPR::Start() {
    StartBase();
    if (auto* accept = BtnAccpet.get()) accept->onClick.AddListener(*this, [this] { OnClickAccept(); });
    if (auto* policy = BtnPrivacyPolicy.get())
        policy->onClick.AddListener(*this, [] { engine::Application::OpenURL(ISCONST::General::LinkPolicy); });
}

void PopupGDPR::OnEnable() {
    // Only the first enable stops the clock; showing the dialog again leaves time running.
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

void PopupGDPR::OnClickAccept() {
    // Cleared before Hide, so that an OnDisable it causes finds nothing left to release.
    _holdsClock = false;
    engine::Time::SetTimeScale(1);
    DataManager::Instance().UserData.SetIsAcceptGDPR(true);
    if (auto* main = MainController::Instance(); main && main->AnalyticController) main->AnalyticController->LogAcceptGDPR();
    Hide();
}
