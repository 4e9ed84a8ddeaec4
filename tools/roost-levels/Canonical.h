#pragma once
// The same level in another dress: branch order and colour names do not change how a level
// plays, so two levels are duplicates when their canonical forms are equal.
#include <vector>

#include "levels/LevelData.h"

namespace roost_levels {

using Form = std::vector<int>;

/// The least encoding of the level over every branch order, colours renamed in order of first
/// appearance. Equal for two levels exactly when one is the other reordered and renamed.
Form CanonicalForm(const Puzzle::LevelData& level);

/// Canonical forms of every level one swap of two birds (of different colours) away.
std::vector<Form> OneSwapForms(const Puzzle::LevelData& level);

}  // namespace roost_levels
