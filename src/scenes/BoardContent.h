#pragma once
// The board's scene content, as an editor would store it: bird and branch templates, the skin
// catalogues, the stage and the camera. The Game scene and the stand-alone board test scene
// both build from these. Art that has not arrived yet only logs; the board still plays.
#include <string>
#include <vector>

#include "board/BackgroundManager.h"
#include "board/BirdManager.h"
#include "board/BirdSkinManager.h"
#include "board/BranchManager.h"
#include "board/GameController.h"
#include "board/LevelBase.h"
#include "engine/render/Camera.h"
#include "engine/core/Template.h"

class UIGameController;
class DataManager;
struct GameServices;

namespace Scenes {

struct BoardContent {
    /// One bird template per colour of the bird catalogue; template k has id k.
    static const std::vector<engine::Template>& BirdTemplates();
    /// The skeleton skins every bird offers, in shop order.
    static const std::vector<std::string>& BirdSkinNames();
    /// The branch styles in shop order ("Oak", "Birch", "Cherry").
    static const std::vector<std::string>& BranchStyles();
    static const engine::Template& BranchTemplate(int style);

    static Puzzle::BirdManager* AddBirdManager();
    static Puzzle::BirdSkinManager* AddBirdSkinManager(const DataManager& records);
    static Puzzle::BranchManager* AddBranchManager(const DataManager& records);
    static Puzzle::BackgroundManager* AddBackgroundManager(const DataManager& records);
    static Puzzle::LevelBase* AddStage();
    static engine::Camera* AddCamera();
    /// Everything above plus the game controller, in the scene being built.
    /// The board works with the services' records and configuration; with their application
    /// controller it registers there and its effects reach the screens.
    static Puzzle::GameController* AddBoard(const GameServices& services, bool isTest, int level);
    /// The board of the main camera leaves room for that HUD's banner area.
    static void FrameWith(UIGameController* hud);

    /// Registers "BoardTest": the board alone, starting classic level `level`.
    static void RegisterBoardTestScene(int level);
    static constexpr const char* BOARD_TEST_SCENE = "BoardTest";
};

}  // namespace Scenes
