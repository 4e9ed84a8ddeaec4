/*
 * Wires the rate button and the close event, clears the stars on each showing and reports what the
 * player did. Rating stores the answer before the store page is opened.
 */
#include "ui/PopupRate.h"

#include "analytics/AnalyticController.h"
#include "data/DataManager.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"


void PopupRate::Start() {
    StartBase();
    CloseCallback.AddListener(*this, [this] {
        if (auto* analytics = services ? services->analytics.get() : nullptr) analytics->LogRateNotNow();
    });
    if (auto* rate = BtnRate.get()) rate->onClick.AddListener(*this, [this] { OnClickRate(); });
}

void PopupRate::Show() {
    PopupBase::Show();
    if (auto* stars = Box5Star.get()) stars->Reset();
    if (!services) return;
    // records is read unchecked, so it must be set wherever services is.
    if (auto* analytics = services->analytics.get()) analytics->LogRateShow(services->records->UserData.CurrentLevel());
}

void PopupRate::OnClickRate() {
    if (services) {
        services->records->SettingData.SetHasRate(true);
        if (auto* main = services->main.get()) main->OpenAppInStore();
        // Without a star box the submit is logged as 0 stars.
        const int stars = Box5Star ? Box5Star->GetNumStar() : 0;
        if (auto* analytics = services->analytics.get()) analytics->LogRateSubmit(stars);
    }
    Hide();
}
