#pragma once
// The three scenes of the game, as an editor would store them:
//   "Boot"    the main controller with its service controllers and popups, and the boot
//             controller that moves on to the loading scene;
//   "Loading" the loading screen (slider and percentage) that loads "Game" in the background;
//   "Game"    the board, the level manager, the HUD, the tutorial runner and the audio.
class MainController;

namespace Scenes {

constexpr const char* BOOT = "Boot";
constexpr const char* LOADING = "Loading";
constexpr const char* GAME = "Game";

/// Registers the three builders (again is harmless).
void RegisterGameScenes();

/// The main controller's object: its service controllers and the popups are its children.
/// Exposed for tests that need the application controller without the boot scene.
void BuildMainController();

/// The application controller the scenes are built around, made by the boot scene and kept for
/// the whole run; null before the boot scene and after quitting. The composition root hands its
/// services to everything it builds; the outside drivers of a running game (the script runner,
/// autoplay, the state dump) look at the game through it. Nothing inside the game calls it.
MainController* RunningMain();

}  // namespace Scenes
