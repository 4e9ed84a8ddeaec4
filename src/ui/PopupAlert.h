#pragma once
// A short message with OK; closing it never asks for an interstitial.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupAlert : public PopupBase {
public:
    engine::Ref<engine::ui::Text> DescText;
    engine::Ref<engine::ui::Button> BtnOk;

    void Start() override;
    using PopupBase::Show;
    void Show(const std::string& msg);
};
