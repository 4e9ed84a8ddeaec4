#pragma once
// The game's interface around a board: a main controller with its ad and analytics children
// and the popup canvas, the level manager, the board and the HUD canvas, all built from the
// scene content the game uses, with the outside services switched off. Events logged by the
// analytics front are read back from the event log.
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticController.h"
#include "board/GameController.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "support/EngineFixture.h"
#include "ui/AudioController.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

namespace ui_test {

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float length = 0.2f);

class UiFixture : public roost_test::EngineFixture {
protected:
    UiFixture();
    ~UiFixture() override;

    /// Builds the scene; the records and settings a test wants must be set before.
    void Build();
    /// A small classic level with one easy move, every bird landed.
    void StartLevel(Puzzle::LevelData data = {{0, 0, 0, 1}, {1, 1, 1, 0}, {}});
    void Tap(int branch) { game->OnClickHandle(game->GetBranch(branch)); }
    /// A window of that size without notch or home bar (its safe area is all of it, as the
    /// window sets it), its canvases laid out again and two frames run.
    void Resize(int w, int h);

    /// Events of the analytics service with that name, in order.
    std::vector<engine::Json> Events(const std::string& name) const;
    /// One-shot plays of that clip so far.
    int AudioCount(const std::string& clip) const;

    /// The safe area Build sets; empty: the whole screen.
    engine::Rect safeArea;
    MainController* main = nullptr;
    AnalyticController* analytics = nullptr;
    PopupController* popups = nullptr;
    UIGameController* hud = nullptr;
    LevelSceneManager* levels = nullptr;
    Puzzle::GameController* game = nullptr;
    UserData& user() { return DataManager::Instance().UserData; }
    SaveGameData& save() { return DataManager::Instance().SaveGameData; }
    SettingData& settings() { return DataManager::Instance().SettingData; }
};

}  // namespace ui_test
