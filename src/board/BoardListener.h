#pragma once
// What the board tells the rest of the game: the screens, the ads, analytics, progression and
// the popups act on it. The composition root connects one; the board calls it only while an
// application controller is present, each call at the point of the rules it names.
#include "board/Aid.h"

namespace Puzzle {

class BoardListener {
public:
    virtual ~BoardListener() = default;

    /// A new player's first scene start: the first level should load.
    virtual void OnFirstLevelWanted() = 0;
    /// A returning player's scene start: the lobby shows.
    virtual void OnLobbyWanted() = 0;
    /// A branch was picked up to move from.
    virtual void OnBranchSelected() = 0;
    /// Undo became possible, or stopped being possible.
    virtual void OnUndoAvailable(bool available) = 0;
    /// A use of the aid was applied, free or paid: its allowance goes down.
    virtual void OnAidUsed(Aid aid) = 0;
    /// A bird moved or an aid was used: the aid buttons may show other counts.
    virtual void OnAidsChanged() = 0;
    /// Shuffle mode is over (used, refused, or the level was reset).
    virtual void OnShuffleModeEnded() = 0;
    /// The board is solved.
    virtual void OnVictory() = 0;
    /// The board can no longer be won without undo or an extra branch (true), or that light
    /// goes out: the board changed or the level ended.
    virtual void OnStuckChanged(bool stuck) { (void)stuck; }
    /// The solved level's end, with the player's current classic level.
    virtual void OnLevelEnd(int currentLevel) = 0;
    /// The win sequence has run its course: the level-complete popup is due.
    virtual void OnWinSequenceEnded() = 0;
};

}  // namespace Puzzle
