#pragma once
// The player's statistics, selections and helper allowances (the fields the board reads).
struct SaveGameData {
    int selectedBranch = 0;
    int selectedBackground = 0;
    int selectedBirdSkin = 0;
    int freeBranch = 0;
    int freeShuffle = 0;
    int freeUndo = 0;
    bool isFirstLoad = true;
};
