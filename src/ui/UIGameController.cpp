#include "ui/UIGameController.h"

void UIGameController::SetUIOnLobby() {}
void UIGameController::SetUIOnWin() {}
void UIGameController::TurnOffUIShuffle() {}
void UIGameController::DisableUndo() {}
void UIGameController::EnableUndo() {}
void UIGameController::UpdateItemButtons() {}
