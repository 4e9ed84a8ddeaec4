#pragma once
// The shop's side of the unlocks: their rules are economy/Unlocks; this adds how a new
// selection shows.
#include "economy/Unlocks.h"

namespace Puzzle {
class GameController;
}

namespace Components {

class ShopProgress : public Unlocks {
public:
    /// Shows a new selection: the background at once; branches and birds only while a level is
    /// played on `game` (otherwise the next level is laid out with it).
    static void ApplyLook(ShopType type, Puzzle::GameController* game);
    /// How many skins of the kind the catalogues built with `game` hold (0 without a board).
    static int CatalogueSize(ShopType type, const Puzzle::GameController* game);
};

}  // namespace Components
