#pragma once
// Announces that the challenge series is open; Play starts its next level.
#include "engine/ui/Button.h"
#include "ui/PopupBase.h"

class PopupChallengeMode : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnPlay;

    void Start() override;
    void OnClickPlay();
    engine::ui::Button* MainButton() const override { return BtnPlay.get(); }
};
