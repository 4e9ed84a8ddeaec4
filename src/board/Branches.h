#pragma once
// One branch column at a side of the board. Its children, in sibling order, are its branches;
// sibling 0 stands lowest.
#include "engine/core/Component.h"

namespace Puzzle {

class Branch;

class Branches : public engine::Component {
public:
    static constexpr float SPACING = 1.1f;
    /// How far the board's drawing reaches past its branches, in world units: the birds' heads
    /// above the highest branch, the twigs below the lowest.
    static constexpr float HEAD_ROOM = 0.64f;
    static constexpr float TWIG_ROOM = 0.53f;
    /// The board's width as designed for a 9:16 screen: the columns stand just past its sides,
    /// their branches reaching in. On a wider screen the board keeps it and stands centred.
    static constexpr float BOARD_WIDTH = 5.625f;
    static constexpr float COLUMN_X = BOARD_WIDTH / 2 + 0.15f;

    /// The height a column of `rows` branches is drawn over, world units.
    static constexpr float DrawnHeight(int rows) { return SPACING * static_cast<float>(rows - 1) + HEAD_ROOM + TWIG_ROOM; }
    /// How far the middle of that drawing stands above the column's origin (below it: negative),
    /// whatever the number of rows, since a column's branches are centred on its origin.
    static constexpr float DrawnMiddle() { return (HEAD_ROOM - TWIG_ROOM - SPACING) / 2; }

    /// Lays the column out at once.
    void Sort();
    /// Inserts an inactive, set-up branch at the bottom of the column with a short slide.
    void AddNewBranch(Branch* branch);
};

}  // namespace Puzzle
