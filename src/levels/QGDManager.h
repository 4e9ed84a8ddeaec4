#pragma once
// The level catalogue of both series, loaded on first use.
#include <vector>

namespace Puzzle {

class QGDManager {
public:
    static QGDManager* Instance();

    int NumberClassicLevel() const;
    /// The branches of classic level `level` (one-based), bottom bird first; empty when unknown.
    std::vector<std::vector<int>> GetClassicLevelData(int level) const;
    int NumberChallengeLevel() const { return NumberClassicLevel(); }
    /// Until the challenge sheet is read, the challenge series plays the same levels.
    std::vector<std::vector<int>> GetChallengeLevelData(int level) const { return GetClassicLevelData(level); }

private:
    QGDManager();
    std::vector<std::vector<std::vector<int>>> _classicLevels;
};

}  // namespace Puzzle
