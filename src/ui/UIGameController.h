#pragma once
// The in-game HUD.
#include "flow/BaseController.h"

class UIGameController : public BaseController {
public:
    void SetUIOnLobby();
    void SetUIOnWin();
    void TurnOffUIShuffle();
    void DisableUndo();
    void EnableUndo();
    void UpdateItemButtons();
};
