#pragma once
// A board in a fresh scene: the catalogues, the stage, a camera and the game controller, built
// from the same scene content the game uses, with records and a configuration of its own (a new
// player; the order shuffles switched off so that level data lands where a test expects it).
#include <memory>
#include <string>
#include <vector>

#include "board/BoardListener.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "flow/GameServices.h"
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
        config.SwapBranchEachLevel = false;
        config.RandomBirdEachLevel = false;
        // No free uses left unless a test grants some (a new record has the configured ones).
        records.SaveGameData.freeUndo = 0;
        records.SaveGameData.freeShuffle = 0;
        records.SaveGameData.freeBranch = 0;
        services.records = &records;
        services.config = &config;
        for (const char* name : {"Sounds/Tweet1", "Sounds/Tweet2", "Sounds/Tweet3", "Sounds/Tweet4", "Sounds/Flap1",
                                 "Sounds/Flap2", "Sounds/Flap3", "Sounds/Music1", "Sounds/Music2", "Sounds/Music3",
                                 "Sounds/Win", "Sounds/No"})
            engine::AudioClips::Register(name, Clip(name));
        {
            engine::Runtime::BuildGuard guard;
            if (withAudio) engine::GameObject::Create("AudioController")->AddComponent<AudioController>(records);
            game = Scenes::BoardContent::AddBoard(services, false, 1);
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
    /// A second board on the first one's stage and records, connected to a new application
    /// controller and told to `listener`; the first board is reset out of the way.
    Puzzle::GameController* AddBoardWithMain(Puzzle::BoardListener* listener) {
        Puzzle::GameController* second = nullptr;
        {
            engine::Runtime::BuildGuard guard;
            second = AddConnectedBoard();
            second->SetListener(listener);
        }
        game->Reset();
        Frames(1);
        return second;
    }
    /// A board on the first one's stage, catalogues and records, connected to a new
    /// application controller (in the caller's build).
    Puzzle::GameController* AddConnectedBoard() {
        auto* main = engine::GameObject::Create("Main")->AddComponent<MainController>();
        auto* board = engine::GameObject::Create("Game2")->AddComponent<Puzzle::GameController>();
        board->SetLevelBase(game->levelBase());
        board->SetServices(game->Services());
        board->ConnectApplication(*main);
        return board;
    }
    Puzzle::Branch& B(int i) { return *game->GetBranch(i); }
    bool CanTap(int i) const { return game->CanTap(game->GetBranch(i)); }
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

    DataManager records;
    Consts::GameConfig config = Consts::GameConfig::FromAsset();
    GameServices services;
    Puzzle::GameController* game = nullptr;
};

}  // namespace board_test
