#pragma once
// A form of a level that is the same for the same board with its branches in another order or
// its colours renamed, and differs otherwise. Colours are told apart by where they stand
// (refined until stable); colours that stay alike are tried one after another as the first of
// their kind, and the least resulting form is taken.

#include <cstdint>
#include <string>
#include <vector>

namespace seriescheck {

using Branches = std::vector<std::vector<int>>;

// Throws std::runtime_error when a board is so symmetric that the search would not end soon.
std::string CanonicalForm(const Branches& branches);

// Every board one swap of two birds of different colours away from `branches`.
std::vector<Branches> OneSwapAway(const Branches& branches);

}  // namespace seriescheck
