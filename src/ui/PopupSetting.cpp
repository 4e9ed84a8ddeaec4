/*
 * Sets the version label and links the privacy button to the policy page; either may be unset.
 */
#include "ui/PopupSetting.h"

#include "data/ISCONST.h"
#include "engine/core/Application.h"

void PopupSetting::Start() {
    StartBase();
    if (auto* label = Version.get()) label->text = VersionText();
    if (auto* policy = BtnPrivacyPolicy.get())
        policy->onClick.AddListener(*this, [] { engine::Application::OpenURL(ISCONST::General::LinkPolicy); });
}
