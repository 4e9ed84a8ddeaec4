#pragma once
// Tunable values of the game, loaded on first use (the switches the board reads).
class GameConfig {
public:
    static GameConfig& Instance();

    bool SwapBranchEachLevel = true;
    bool RandomBirdEachLevel = true;
};
