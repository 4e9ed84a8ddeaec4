/*
 * Fills in the version label and wires the two buttons at Start. Resuming just hides the popup,
 * while going home resets the board before the HUD changes to its lobby layout.
 */
#include "ui/PopupPause.h"

#include "board/GameController.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

void PopupPause::Start() {
    StartBase();
    if (auto* label = Version.get()) label->text = VersionText();
    if (auto* home = BtnHome.get()) home->onClick.AddListener(*this, [this] { OnClickHome(); });
    if (auto* resume = BtnResume.get()) resume->onClick.AddListener(*this, [this] { OnClickResume(); });
}

void PopupPause::OnClickResume() { Hide(); }

void PopupPause::OnClickHome() {
    auto* main = services ? services->main.get() : nullptr;
    if (!main) return Hide();
    if (auto* game = main->Game.get()) game->Reset();
    if (auto* hud = main->UIGame.get()) hud->SetUIOnLobby();
    // Hide is the fallback when no popup controller is set.
    if (auto* popups = main->Popup.get()) popups->HideAll();
    else Hide();
}
