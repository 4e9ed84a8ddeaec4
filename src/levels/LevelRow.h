#pragma once
// One row of a "Level" sheet: the level number and up to twelve branch cells. An absent
// branch cell contributes no branch; "x" is an empty branch.
#include <optional>
#include <vector>

#include "levels/LevelData.h"
#include "levels/sheetdata/SheetRecord.h"

namespace Puzzle {

struct LevelRow : SheetRecord {
    int Lv = 0;
    std::optional<std::vector<int>> B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12;

    /// The present branches in column order, with no gaps.
    LevelData Data() const;

    /// Makes "LevelRow" known to the record class registry (idempotent).
    static void Register();
};

}  // namespace Puzzle
