#pragma once
// The level catalogue of both series, loaded on first use.
#include <vector>

namespace Puzzle {

class QGDManager {
public:
    static QGDManager& Instance();

    int NumberClassicLevel() const;
    /// The branches of classic level `level` (one-based), bottom bird first; empty when unknown.
    std::vector<std::vector<int>> GetClassicLevelData(int level) const;

private:
    QGDManager();
    std::vector<std::vector<std::vector<int>>> _classicLevels;
};

}  // namespace Puzzle
