#pragma once
// Connects what a board tells to the application controller's parts present at each call: the
// HUD, the ad controller, analytics, level progression and the level-complete popup. One sits
// next to every board the scene builds, given the game's services.
#include <optional>

#include "board/BoardListener.h"
#include "engine/core/Component.h"
#include "flow/GameServices.h"

namespace Scenes {

class BoardEffects final : public engine::Component, public Puzzle::BoardListener {
public:
    explicit BoardEffects(GameServices services) : _services(std::move(services)) {}

    void OnFirstLevelWanted() override;
    void OnLobbyWanted() override;
    void OnBranchSelected() override;
    void OnUndoAvailable(bool available) override;
    void OnAidUsed(Puzzle::Aid aid) override;
    void OnAidsChanged() override;
    void OnShuffleModeEnded() override;
    void OnVictory() override;
    void OnStuckChanged(bool stuck) override;
    void OnLevelEnd(int currentLevel) override;
    void OnWinSequenceEnded() override;

private:
    MainController* Main() const { return _services.main.get(); }

    GameServices _services;
    /// The player's best for the level just won, as it stood before this win.
    std::optional<int> _earlierBest;
};

}  // namespace Scenes
