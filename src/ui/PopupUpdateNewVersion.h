#pragma once
// Announces a newer build: Update opens the store page and the dialog stays open.
#include "engine/ui/Button.h"
#include "ui/PopupBase.h"

class PopupUpdateNewVersion : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnUpdate;

    void Start() override;
    engine::ui::Button* MainButton() const override { return BtnUpdate.get(); }
};
