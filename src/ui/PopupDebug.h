#pragma once
// The debug dialog (shown by the HUD's debug button when the debug switches are on): go to a
// level, add or remove gems and keys, change the stage.
#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "ui/PopupBase.h"

class PopupDebug : public PopupBase {
public:
    engine::Ref<engine::ui::InputField> InputLevel;
    engine::Ref<engine::ui::Button> BtnGoto, BtnAddKey, BtnSubKey, BtnDiffGem, BtnAddGem, BtnNextStage, BtnPrevStage;

    static constexpr int kGems = 1000;
    static constexpr int kLastStage = 2;

    void Start() override;
    /// Goes to the level typed in InputLevel; text that is not a whole number does nothing.
    void GotoLevel();
    void AddKey();
    void SubKey();
    void NextStage();
    void PrevStage();
    engine::ui::Button* MainButton() const override { return BtnGoto.get(); }

    /// The whole text as a decimal number within the int range, else nothing.
    static std::optional<int> ParseLevel(const std::string& text);

private:
    void ChangeStage(int delta);
};
