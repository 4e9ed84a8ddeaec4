/*
 * Turns a sheet row's twelve optional cells into the board's branch list, and binds the row's
 * fields to their names in the record class registry.
 */
#include "levels/LevelDOB.h"

#include "levels/sheetdata/QGDRecordRegistry.h"

namespace Puzzle {

LevelData LevelDOB::Data() const {
    LevelData data;
    // Absent cells close up: with B1 and B3 set but not B2, B3 becomes entry 1. A present but
    // empty cell stays as an empty branch.
    for (const auto* branch : {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12})
        if (*branch) data.push_back(**branch);
    return data;
}

void LevelDOB::Register() {
    static const bool registered = [] {
        QGDRecordClassBuilder<LevelDOB>("LevelDOB")
            .Property("Lv", &LevelDOB::Lv)
            .Property("B1", &LevelDOB::B1)
            .Property("B2", &LevelDOB::B2)
            .Property("B3", &LevelDOB::B3)
            .Property("B4", &LevelDOB::B4)
            .Property("B5", &LevelDOB::B5)
            .Property("B6", &LevelDOB::B6)
            .Property("B7", &LevelDOB::B7)
            .Property("B8", &LevelDOB::B8)
            .Property("B9", &LevelDOB::B9)
            .Property("B10", &LevelDOB::B10)
            .Property("B11", &LevelDOB::B11)
            .Property("B12", &LevelDOB::B12)
            .Register();
        return true;
    }();
    (void)registered;
}

}  // namespace Puzzle
