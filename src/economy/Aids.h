#pragma once
// Who may use an aid for free: each aid has an allowance in the saved game. While it is above
// zero a use is free; at zero or below a use costs a rewarded video. Every applied use lowers
// it, the paid ones too (so it goes below zero, as the stored games already show). The
// allowance is saved with the game, not on every use.
#include "board/Aid.h"

class Aids {
public:
    static int Allowance(Puzzle::Aid aid);
    static bool IsFree(Puzzle::Aid aid) { return Allowance(aid) > 0; }
    /// The board applied a use of the aid.
    static void Used(Puzzle::Aid aid);
    /// The ad position a paid use is requested under ("Undo", "Shuffle", "AddBranch").
    static const char* PositionName(Puzzle::Aid aid);
};
