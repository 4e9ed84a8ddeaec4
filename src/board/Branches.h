#pragma once
// One branch column at a screen edge. Its children, in sibling order, are its branches;
// sibling 0 stands lowest.
#include "engine/core/Component.h"

namespace Puzzle {

class Branch;

class Branches : public engine::Component {
public:
    static constexpr float SPACING = 1.1f;

    /// Lays the column out at once.
    void Sort();
    /// Inserts an inactive, set-up branch at the bottom of the column with a short slide.
    void AddNewBranch(Branch* branch);
};

}  // namespace Puzzle
