#pragma once
// Built-in constants of the game.
namespace Consts {

struct GameConstants {
    static constexpr int CANVAS_WIDTH = 1080;
    static constexpr int CANVAS_HEIGHT = 1920;
    /// Reference screen size, set at start-up from the real screen (0 until then).
    static inline int SCREEN_WIDTH = 0;
    static inline int SCREEN_HEIGHT = 0;
    static constexpr float CANVAS_SCALE = 0.01f;

    static constexpr const char* PLAYER_PREF_SAVE_GAME_DATA = "SaveGameData";
    static constexpr const char* PLAYER_PREF_SETTING_DATA = "SettingData";
    static constexpr const char* PLAYER_PREF_USER_DATA = "UserData";
    static constexpr const char* PLAYER_PREF_BEST_MOVES = "BestMoves";

    static constexpr const char* VERSION_NAME = "0.1";
    static constexpr int VERSION_CODE = 1;

    /// Birds that fill a branch.
    static constexpr int STACK_SIZE = 4;
};

}  // namespace Consts
