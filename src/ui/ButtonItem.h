#pragma once
// A helper button: a count of free uses, or an ad badge once they are spent.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ButtonAd.h"

class ButtonItem : public ButtonAd {
public:
    engine::Ref<engine::ui::Text> itemCount;
    engine::Ref<engine::GameObject> adIcon;

    void ChangeToAdType();
    void ChangeToFreeType();
    bool IsAdType() const;
};
