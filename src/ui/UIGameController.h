#pragma once
// The in-game HUD. (Stand-in until the HUD lands: keeps the layout and the title as state, and
// offers the lobby's Play and Challenge through the BtnPlay and BtnChallenge objects.)
#include <string>

#include "flow/BaseController.h"
#include "flow/EMode.h"

class UIGameController : public BaseController {
public:
    enum class Layout { None, Lobby, Playing, Win, ComingSoon };

    std::string LevelMode;
    std::string LevelTitle;
    Layout layout() const { return _layout; }

    void Awake() override;
    void Start() override;

    void SetUIOnLobby();
    void SetUIOnWin();
    void SetUIOnPlaying();
    void SetUIComingSoon();
    void SetLevelTitle(int index, EMode mode);
    void TurnOffUIShuffle();
    void DisableUndo();
    void EnableUndo();
    void UpdateItemButtons();

    void OnClickPlay();
    void OnClickChallenge();

private:
    void ShowLobbyButtons(bool show);
    Layout _layout = Layout::None;
};
