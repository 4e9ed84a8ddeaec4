#pragma once
// A board in a fresh scene: the catalogues, the stage, a camera and the game controller, built
// from the same scene content the game uses, with the order shuffles switched off so that
// level data lands where a test expects it.
#include <memory>
#include <string>
#include <vector>

#include "board/BoardListener.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "flow/MainController.h"
#include "scenes/BoardContent.h"
#include "support/EngineFixture.h"
#include "ui/AudioController.h"

namespace board_test {

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 0.2f;
    return clip;
}

class BoardFixture : public roost_test::EngineFixture {
protected:
    explicit BoardFixture(bool withAudio = false) {
        engine::Log::SetConsoleEnabled(false);  // missing art logs errors; the capture keeps them
        Consts::GameConfig::Instance().SwapBranchEachLevel = false;
        Consts::GameConfig::Instance().RandomBirdEachLevel = false;
        DataManager::Instance().SaveGameData = {};
        // No free uses left unless a test grants some (a new record would have the configured ones).
        DataManager::Instance().SaveGameData.freeUndo = 0;
        DataManager::Instance().SaveGameData.freeShuffle = 0;
        DataManager::Instance().SaveGameData.freeBranch = 0;
        DataManager::Instance().UserData = {};
        for (const char* name : {"Sounds/Tweet1", "Sounds/Tweet2", "Sounds/Tweet3", "Sounds/Tweet4", "Sounds/Flap1",
                                 "Sounds/Flap2", "Sounds/Flap3", "Sounds/Music1", "Sounds/Music2", "Sounds/Music3",
                                 "Sounds/Win", "Sounds/No"})
            engine::Resources::RegisterAudioClip(name, Clip(name));
        {
            engine::Runtime::BuildGuard guard;
            if (withAudio) engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
            game = Scenes::BoardContent::AddBoard(false, 1);
        }
        Frames(1);  // scene start: the columns go to the screen edges
    }
    ~BoardFixture() override { engine::Log::SetConsoleEnabled(true); }

    /// Builds the level (classic unless told otherwise) and lets every bird land and settle.
    void Build(Puzzle::LevelData data, bool classic = true) {
        game->freeBranchAfterSolve = classic;
        game->InitLevel(data);
        Advance(2.0);
    }
    /// A second board that woke with an application controller present, told to `listener`; the
    /// first board is reset out of the way.
    Puzzle::GameController* AddBoardWithMain(Puzzle::BoardListener* listener) {
        Puzzle::GameController* second = nullptr;
        {
            engine::Runtime::BuildGuard guard;
            engine::GameObject::Create("Main")->AddComponent<MainController>();
            second = engine::GameObject::Create("Game2")->AddComponent<Puzzle::GameController>();
            second->SetLevelBase(game->levelBase());
            second->SetListener(listener);
        }
        game->Reset();
        Frames(1);
        return second;
    }
    Puzzle::Branch& B(int i) { return *game->GetBranch(i); }
    void Tap(int i) { game->OnClickHandle(game->GetBranch(i)); }
    void Move(int from, int to) {
        Tap(from);
        Tap(to);
    }
    static std::vector<int> Ids(const Puzzle::Branch& b) {
        std::vector<int> ids;
        for (const auto& bird : b.Birds()) ids.push_back(bird ? bird->id : -100);
        return ids;
    }
    std::vector<std::vector<int>> Board() {
        std::vector<std::vector<int>> all;
        for (int i = 0; i < game->BranchCount(); ++i) all.push_back(Ids(B(i)));
        return all;
    }
    bool AnyPending() const {
        for (const auto& [bird, pending] : game->BirdFlyingStatus())
            if (pending) return true;
        return false;
    }

    Puzzle::GameController* game = nullptr;
};

}  // namespace board_test
