/*
 * Builds the level 1 board in this process, without starting the game, and projects a branch's
 * collider through the scene's camera to a pixel. The engine's settings are process-wide, so data
 * path, asset root and screen size are set before the runtime and board exist. Saved data goes to
 * a temporary folder, removed at the end.
 */
#include "BranchLayout.h"

#include <filesystem>
#include <stdlib.h>

#include "board/Branch.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "flow/GameServices.h"
#include "scenes/BoardContent.h"

namespace e2e {

bool BranchWindowPoint(int index, int width, int height, int& x, int& y) {
    std::string dir = (std::filesystem::temp_directory_path() / "roost-layout-XXXXXX").string();
    // mkdtemp writes the real name over the X's in dir itself.
    if (!mkdtemp(dir.data())) return false;
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(dir);
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    engine::Screen::SetSize(width, height);
    DataManager::Reset();
    Consts::GameConfig::Instance().SwapBranchEachLevel = false;
    bool ok = false;
    {
        // This scope ends the runtime, and the board with it, before the data is reset and the
        // folder removed.
        engine::Runtime runtime;
        engine::SceneManager::CreateScene("Layout");
        Puzzle::GameController* game = nullptr;
        {
            engine::Runtime::BuildGuard guard;
            game = Scenes::BoardContent::AddBoard(GameServices::OfProcess(), true, 1);
        }
        runtime.Advance(0.5);
        auto* branch = index < game->BranchCount() ? game->GetBranch(index) : nullptr;
        auto* hit = branch ? branch->GetComponent<engine::BoxCollider2D>() : nullptr;
        auto* camera = engine::Camera::main();
        if (hit && camera) {
            const engine::Vec3 world = branch->transform().TransformPoint({hit->offset.x, hit->offset.y, 0});
            const engine::Vec3 screen = camera->WorldToScreenPoint(world);
            x = static_cast<int>(screen.x);
            // Screen y grows upwards, window y downwards: in a height of 1000, 300.7 becomes 700.
            y = height - static_cast<int>(screen.y);
            ok = x >= 0 && x < width && y >= 0 && y < height;
        }
    }
    DataManager::Reset();
    engine::Preferences::Close();
    std::error_code ec;
    // With an error code, a failed removal neither throws nor changes the result.
    std::filesystem::remove_all(dir, ec);
    return ok;
}

}  // namespace e2e
