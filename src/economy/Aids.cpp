#include "economy/Aids.h"

#include "data/DataManager.h"

namespace {
int& AllowanceOf(Puzzle::Aid aid) {
    auto& save = DataManager::Instance().SaveGameData;
    switch (aid) {
        case Puzzle::Aid::Undo: return save.freeUndo;
        case Puzzle::Aid::Shuffle: return save.freeShuffle;
        case Puzzle::Aid::AddBranch: break;
    }
    return save.freeBranch;
}
}  // namespace

int Aids::Allowance(Puzzle::Aid aid) { return AllowanceOf(aid); }

void Aids::Used(Puzzle::Aid aid) { --AllowanceOf(aid); }

const char* Aids::PositionName(Puzzle::Aid aid) {
    switch (aid) {
        case Puzzle::Aid::Undo: return "Undo";
        case Puzzle::Aid::Shuffle: return "Shuffle";
        case Puzzle::Aid::AddBranch: break;
    }
    return "AddBranch";
}
