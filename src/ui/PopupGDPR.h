#pragma once
// The consent dialog. While it is open the game clock stands still; Accept records the answer
// (what the ad networks are told), restarts the clock and closes it. It has no close button.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupGDPR : public PopupBase {
public:
    engine::Ref<engine::ui::Text> Desc;
    engine::Ref<engine::ui::Button> BtnPrivacyPolicy;
    engine::Ref<engine::ui::Button> BtnAccpet;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClickAccept();
    engine::ui::Button* MainButton() const override { return BtnAccpet.get(); }
    /// No close: Escape leaves it open.
    bool ClosesOnEscape() const override { return false; }
    /// It holds the game clock at 0 now.
    bool holdsClock() const { return _holdsClock; }

private:
    bool _stoppedOnce = false;
    bool _holdsClock = false;
};
