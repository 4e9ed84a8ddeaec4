#pragma once
// The interface as an editor would store it: the HUD canvas of the game scene and the popup
// canvas that lives under the main controller, laid out on the 1080 x 1920 reference.
namespace engine {
class GameObject;
}
class UIGameController;
class PopupController;
class LoadingController;
struct GameServices;
namespace Puzzle {
class GameController;
}
namespace Tutorial {
class TutorialManager;
}

namespace Scenes {

/// The HUD canvas with every layout, as a root of the scene being built, given the game's
/// services (it keeps the address: they outlive it); registered with the application controller.
UIGameController* BuildHud(const GameServices& services);
/// The tutorial runner of a game scene, with the board it reads and the HUD's hand; the HUD
/// keeps it (its lobby and coming-soon layouts end a run). Reads assets/Tutorials.json when the
/// scene starts unless its data path is cleared first.
Tutorial::TutorialManager* AddTutorials(Puzzle::GameController* game, UIGameController& hud);
/// The popup canvas with the popup controller and one of every popup, under `parent`; every
/// popup and switch is given the game's services (they outlive the popups).
PopupController* BuildPopups(engine::GameObject& parent, const GameServices& services);
/// The HUD's gem counter hides its number while the complete popup's counter shows over it,
/// so one number shows while that one counts.
void CoverHudCounter(UIGameController& hud, PopupController& popups);
/// The loading screen's canvas (background, the game's name, the bar and its labels) on the
/// loading controller's object.
void BuildLoadingScreen(LoadingController& loading);
/// Templates the interface instantiates by resource path (the flying coin).
void RegisterUITemplates();

}  // namespace Scenes
