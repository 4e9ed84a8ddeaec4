/*
 * Shows the version and wires the two privacy buttons at Start. The policy opens as a web page,
 * the choices as another popup.
 */
#include "ui/PopupSetting.h"

#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "ui/PopupController.h"
#include "ui/PopupGDPR.h"

void PopupSetting::Start() {
    StartBase();
    if (auto* label = Version.get()) label->text = VersionText();
    if (auto* policy = BtnPrivacyPolicy.get())
        policy->onClick.AddListener(*this, [] { engine::Application::OpenURL(IntegrationValues::General::LinkPolicy); });
    if (auto* choices = BtnPrivacyChoices.get()) choices->onClick.AddListener(*this, [this] { OnClickPrivacyChoices(); });
}

void PopupSetting::OnClickPrivacyChoices() {
    // Each link of the chain may be null; the tap then does nothing and this dialog stays as it
    // is.
    auto* main = services ? services->main.get() : nullptr;
    auto* popups = main ? main->Popup.get() : nullptr;
    if (auto* consent = popups ? popups->PopupGDPR.get() : nullptr) consent->Show();
}
