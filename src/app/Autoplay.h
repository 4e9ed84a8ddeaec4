#pragma once
// Plays levels by itself through the same taps a player makes: Play in the lobby, the moves of
// a solution found by the level solver on the board as it stands, Continue on the win popup.
#include <string>
#include <vector>

#include "app/GameDriver.h"

namespace app {

class Autoplay {
public:
    struct Result {
        int levelsWon = 0;
        bool ok = false;
        std::string error;
    };
    explicit Autoplay(GameDriver& driver) : driver_(driver) {}

    /// Plays `levels` levels (from the lobby or the level in play); stops early at coming soon.
    Result Play(int levels);

    /// Plays the solution of the level in play up to its victory (the popup is left open).
    std::string SolveLevel();

    /// The board's stacks, bottom bird first, per branch in board order.
    static std::vector<std::vector<int>> ReadBoard();

private:
    std::string PlayOneLevel();
    /// Closes the dialogs that cover the board.
    std::string DismissPopups();
    std::string FollowTutorial();
    /// Waits while a full-screen ad is on screen; taps only once it is gone.
    std::string WaitForNoAd();
    std::string TapNamed(const std::string& name);
    std::string TapBranch(int index);
    GameDriver& driver_;
};

}  // namespace app
