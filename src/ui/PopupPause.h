#pragma once
// The pause dialog of a level: Resume (its main button) goes back to the level; Home leaves the
// level for the lobby, only by its own click; the version is shown below.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupPause : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnHome;
    engine::Ref<engine::ui::Button> BtnResume;
    engine::Ref<engine::ui::Text> Version;

    void Start() override;
    /// Resets the board, shows the lobby and hides every popup (this one included).
    void OnClickHome();
    /// Closes the dialog; the level plays on as it was.
    void OnClickResume();
    engine::ui::Button* MainButton() const override { return BtnResume.get(); }
};
