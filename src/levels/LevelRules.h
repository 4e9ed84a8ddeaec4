#pragma once
// What level data must satisfy. The validity rule (every colour exactly four times) is what
// makes a level finishable; the build limits are what the board can hold at all.
#include <optional>
#include <set>
#include <string>

#include "levels/LevelData.h"
#include "levels/MoveRules.h"

namespace Puzzle {

struct LevelRules {
    /// Every colour id counted over all branches occurs exactly MoveRules::STACK_SIZE times.
    static bool IsValid(const LevelData& level);
    /// The first colour id whose count breaks the validity rule, with that count.
    static std::optional<std::pair<int, int>> FirstInvalidColour(const LevelData& level);

    /// Why the board could not build this level (too many branches or birds, an id without
    /// a bird template), or nothing when it can.
    static std::optional<std::string> WhyUnbuildable(const LevelData& level, const std::set<int>& colourIds);

    /// Colour ids that have a bird template, read from the packaged bird catalogue; empty
    /// (with an error logged) when the catalogue cannot be read.
    static std::set<int> BirdColourIds();
};

}  // namespace Puzzle
