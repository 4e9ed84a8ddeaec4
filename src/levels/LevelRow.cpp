/*
 * Converts a sheet row, with its twelve fixed branch cells, into the list of branches the board
 * uses, and tells the sheet reader which column fills which field.
 */
#include "levels/LevelRow.h"

#include "levels/sheetdata/RecordClassRegistry.h"

namespace Puzzle {

LevelData LevelRow::Data() const {
    LevelData data;
    // Absent cells are skipped and later ones move up: with only B1 and B3 present, B3 becomes the
    // second branch and so changes column.
    for (const auto* branch : {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12})
        if (*branch) data.push_back(**branch);
    return data;
}

void LevelRow::Register() {
    // A static local is initialised once, even with concurrent callers.
    static const bool registered = [] {
        RecordClassBuilder<LevelRow>("LevelRow")
            .Property("Lv", &LevelRow::Lv)
            .Property("B1", &LevelRow::B1)
            .Property("B2", &LevelRow::B2)
            .Property("B3", &LevelRow::B3)
            .Property("B4", &LevelRow::B4)
            .Property("B5", &LevelRow::B5)
            .Property("B6", &LevelRow::B6)
            .Property("B7", &LevelRow::B7)
            .Property("B8", &LevelRow::B8)
            .Property("B9", &LevelRow::B9)
            .Property("B10", &LevelRow::B10)
            .Property("B11", &LevelRow::B11)
            .Property("B12", &LevelRow::B12)
            .Register();
        return true;
    }();
    (void)registered;
}

}  // namespace Puzzle
