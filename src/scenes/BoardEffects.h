#pragma once
#include <optional>
// Connects what the board tells to the application controller's parts present at each call:
// the HUD, the ad controller, analytics, level progression and the level-complete popup.
// Holds no state, so one instance serves every board of the run.
#include "board/BoardListener.h"

namespace Scenes {

class BoardEffects final : public Puzzle::BoardListener {
public:
    static BoardEffects& Instance();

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
    /// The player's best for the level just won, as it stood before this win.
    std::optional<int> _earlierBest;
};

}  // namespace Scenes
