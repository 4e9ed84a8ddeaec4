/*
 * Reports the dialog's showing, submission and dismissal to analytics, and sends a player who
 * rates to the store.
 */
#include "ui/PopupRate.h"

#include "analytics/AnalyticController.h"
#include "data/DataManager.h"
#include "flow/MainController.h"

namespace {
// Null when either the main controller or its analytics is missing, so callers need one test.
AnalyticController* Analytics() {
    auto* main = MainController::Instance();
    return main ? main->AnalyticController.get() : nullptr;
}
}  // namespace

void PopupRate::Start() {
    StartBase();
    CloseCallback.AddListener(*this, [] {
        if (auto* analytics = Analytics()) analytics->LogRateNotNow();
    });
    if (auto* rate = BtnRate.get()) rate->onClick.AddListener(*this, [this] { OnClickRate(); });
}

void PopupRate::Show() {
    PopupBase::Show();
    // Clears the stars picked at an earlier show.
    if (auto* stars = Box5Star.get()) stars->Reset();
    if (auto* analytics = Analytics()) analytics->LogRateShow(DataManager::Instance().UserData.CurrentLevel());
}

void PopupRate::OnClickRate() {
    // Recorded whatever the star count, which is logged as 0 when the star box is missing.
    DataManager::Instance().SettingData.SetHasRate(true);
    auto* main = MainController::Instance();
    if (main) main->OpenAppInStore();
    const int stars = Box5Star ? Box5Star->GetNumStar() : 0;
    if (auto* analytics = Analytics()) analytics->LogRateSubmit(stars);
    Hide();
}
