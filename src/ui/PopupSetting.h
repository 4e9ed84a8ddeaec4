#pragma once
// The settings dialog of the lobby: music, sound and vibration switches (ToggleSetting), the
// privacy policy, the privacy choices (the consent dialog again) and the version.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupSetting : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnPrivacyPolicy;
    engine::Ref<engine::ui::Button> BtnPrivacyChoices;
    engine::Ref<engine::ui::Text> Version;

    void Start() override;
    /// Opens the consent dialog over this one.
    void OnClickPrivacyChoices();
};
