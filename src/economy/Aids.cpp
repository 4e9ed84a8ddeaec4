#include "economy/Aids.h"

#include <climits>

#include "data/DataManager.h"
#include "engine/core/Assert.h"

int& Aids::AllowanceOf(Puzzle::Aid aid) const {
    auto& save = _records.SaveGameData;
    switch (aid) {
        case Puzzle::Aid::Undo: return save.freeUndo;
        case Puzzle::Aid::Shuffle: return save.freeShuffle;
        case Puzzle::Aid::AddBranch: return save.freeBranch;
    }
    // An aid from nowhere would be charged to another aid's allowance.
    ROOST_ASSERT(false, "an aid is undo, shuffle or the extra branch");
    return save.freeBranch;
}

int Aids::Allowance(Puzzle::Aid aid) const { return AllowanceOf(aid); }

void Aids::Used(Puzzle::Aid aid) {
    int& allowance = AllowanceOf(aid);
    // Every use lowers it by one, the paid ones below zero; a stored allowance at the bottom of
    // the range stays there rather than wrap round to two billion free uses.
    if (allowance > INT_MIN) --allowance;
}

const char* Aids::PositionName(Puzzle::Aid aid) {
    switch (aid) {
        case Puzzle::Aid::Undo: return "Undo";
        case Puzzle::Aid::Shuffle: return "Shuffle";
        case Puzzle::Aid::AddBranch: break;
    }
    return "AddBranch";
}
