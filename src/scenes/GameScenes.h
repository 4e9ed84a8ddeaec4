#pragma once
// The three scenes of the game, as an editor would store them:
//   "Boot"    the main controller with its service controllers and popups, and the boot
//             controller that moves on to the loading scene;
//   "Loading" the loading screen (slider and percentage) that loads "Game" in the background;
//   "Game"    the board, the level manager, the HUD, the tutorial runner and the audio.
namespace Scenes {

constexpr const char* BOOT = "Boot";
constexpr const char* LOADING = "Loading";
constexpr const char* GAME = "Game";

/// Registers the three builders (again is harmless).
void RegisterGameScenes();

/// The main controller's object: its service controllers and the popups are its children.
/// Exposed for tests that need the application controller without the boot scene.
void BuildMainController();

}  // namespace Scenes
