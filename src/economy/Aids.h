#pragma once
// Who may use an aid for free: each aid has an allowance in the saved game. While it is above
// zero a use is free; at zero or below a use costs a rewarded video. Every applied use lowers
// it, the paid ones too (so it goes below zero, as the stored games already show). The
// allowance is saved with the game, not on every use.
#include "board/Aid.h"

class DataManager;

class Aids {
public:
    /// The allowances live in `records`' saved game, which must outlive it.
    explicit Aids(DataManager& records) : _records(records) {}

    int Allowance(Puzzle::Aid aid) const;
    bool IsFree(Puzzle::Aid aid) const { return Allowance(aid) > 0; }
    /// The board applied a use of the aid.
    void Used(Puzzle::Aid aid);
    /// The ad position a paid use is requested under ("Undo", "Shuffle", "AddBranch").
    static const char* PositionName(Puzzle::Aid aid);

private:
    int& AllowanceOf(Puzzle::Aid aid) const;

    DataManager& _records;
};
