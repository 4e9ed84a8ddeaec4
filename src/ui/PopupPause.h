#pragma once
// The pause dialog of a level: Home leaves the level for the lobby; the version is shown below.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopupBase.h"

class PopupPause : public PopupBase {
public:
    engine::Ref<engine::ui::Button> BtnHome;
    engine::Ref<engine::ui::Text> Version;

    void Start() override;
    /// Resets the board, shows the lobby and hides every popup (this one included).
    void OnClickHome();
    engine::ui::Button* MainButton() const override { return BtnHome.get(); }
};
