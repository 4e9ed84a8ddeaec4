#pragma once
// The rate dialog: the player picks stars and rates, or closes it ("not now"). Rating is
// remembered for good, so the dialog is never planned again.
#include "engine/ui/Button.h"
#include "ui/Box5Star.h"
#include "ui/PopupBase.h"

class PopupRate : public PopupBase {
public:
    engine::Ref<::Box5Star> Box5Star;
    engine::Ref<engine::ui::Button> BtnRate;

    void Start() override;
    void Show() override;
    void OnClickRate();
    engine::ui::Button* MainButton() const override { return BtnRate.get(); }
};
