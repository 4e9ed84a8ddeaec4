#pragma once
// The consent dialog. While it is open the game clock stands still. Accept records consent
// (personalised ads from then on); Not now leaves it unrecorded (every ad request stays
// non-personalised) and the question comes back on the next run. Either answer lets the ads
// start, restarts the clock and closes it. It has no close button; Settings opens it again.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupGDPR : public PopupBase {
public:
    engine::Ref<engine::ui::Text> Desc;
    engine::Ref<engine::ui::Button> BtnPrivacyPolicy;
    engine::Ref<engine::ui::Button> BtnAccpet;
    engine::Ref<engine::ui::Button> BtnNotNow;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClickAccept();
    void OnClickNotNow();
    engine::ui::Button* MainButton() const override { return BtnAccpet.get(); }
    /// No close: Escape leaves it open.
    bool ClosesOnEscape() const override { return false; }
    /// It holds the game clock at 0 now.
    bool holdsClock() const { return _holdsClock; }

private:
    void Answer(bool accepted);

    bool _stoppedOnce = false;
    bool _holdsClock = false;
};
