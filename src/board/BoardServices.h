#pragma once
// What a board is given when it is built: the player's records it reads and writes (the first
// load of the saved game, the level reported at a level's end, the selected skins), the game's
// configuration (the level shuffles) and the catalogues built next to it. The builder
// (scenes/BoardContent) hands them in; the board looks nothing up.
#include "engine/core/Object.h"

class DataManager;
namespace Consts {
class GameConfig;
}

namespace Puzzle {

class BackgroundManager;
class BirdManager;
class LevelCatalogue;
class BirdSkinManager;
class BranchManager;

struct BoardServices {
    DataManager* records = nullptr;
    const Consts::GameConfig* config = nullptr;
    /// Where the test scene's board takes its level from.
    const LevelCatalogue* catalogue = nullptr;
    /// Bird templates and their sounds; the branch styles; the bird skins. Null while absent.
    engine::Ref<BirdManager> birds;
    engine::Ref<BranchManager> branches;
    engine::Ref<BirdSkinManager> birdSkins;
    /// The backgrounds built with the board: the board does not use them, the shop shows them
    /// beside the other two catalogues and puts a new one in use.
    engine::Ref<BackgroundManager> backgrounds;
};

}  // namespace Puzzle
