// The boards the benchmarks measure, set up the same way for each of them.
#pragma once

#include <memory>

#include "board/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Window.h"
#include "flow/GameServices.h"
#include "scenes/BoardContent.h"

namespace bench {

constexpr float kDt = 1.0f / 60;

/// A board of its own in an empty scene, with no window and no level yet.
struct BareBoard {
    engine::Runtime runtime;
    Puzzle::GameController* game = nullptr;
    BareBoard() {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        engine::SceneManager::CreateScene("Bench");
        {
            engine::Runtime::BuildGuard guard;
            game = Scenes::BoardContent::AddBoard(GameServices::OfProcess(), false, 1);
        }
        runtime.Step(kDt);
    }
};

/// The board test scene in a 1080 x 1920 off-screen window: twelve branches, forty birds of ten
/// colours dealt round so that none is solved, every bird landed.
struct SceneBoard {
    SceneBoard() {
        engine::Log::SetConsoleEnabled(false);
        engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        window = engine::Window::Create({.width = 1080, .height = 1920, .headless = true});
        runtime = std::make_unique<engine::Runtime>();
        Scenes::BoardContent::RegisterBoardTestScene(1);
        engine::SceneManager::LoadScene(Scenes::BoardContent::BOARD_TEST_SCENE);
        runtime->Step(kDt);
        game = engine::FindObjectOfType<Puzzle::GameController>();
        Puzzle::LevelData level(12);
        for (int k = 0; k < 40; ++k) level[static_cast<size_t>(k % 12)].push_back(k / 4);
        game->InitLevel(level);
        runtime->Advance(3.0, kDt);
    }
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    Puzzle::GameController* game = nullptr;
};

}  // namespace bench
