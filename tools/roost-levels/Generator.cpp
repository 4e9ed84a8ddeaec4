/*
 * Deals random boards from a seed and keeps the solvable one whose shortest solution lies nearest
 * the wanted range. GenerateLevel checks the spec, then passes each attempt through Deal, a test
 * for branches already solved, and the solver. One Rng runs through all attempts, so each deal
 * depends on those before it.
 */
#include "Generator.h"

#include <algorithm>
#include <cstdlib>

namespace roost_levels {

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    Rng r(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
    r.Next();
    return r.Next();
}

namespace {

Puzzle::LevelData Deal(const LevelSpec& plan, const std::vector<int>& palette, Rng& rng) {
    std::vector<int> colours = palette;
    rng.Shuffle(colours);
    // Needs plan.colours to be no larger than the palette, which GenerateLevel checks; a larger
    // count would pad with colour 0.
    colours.resize(static_cast<std::size_t>(plan.colours));
    std::vector<int> birds;
    for (int c : colours)
        for (int k = 0; k < Puzzle::MoveRules::STACK_SIZE; ++k) birds.push_back(c);
    rng.Shuffle(birds);
    Puzzle::LevelData level(static_cast<std::size_t>(plan.colours + plan.empty));
    for (std::size_t i = 0; i < birds.size(); ++i) level[i / Puzzle::MoveRules::STACK_SIZE].push_back(birds[i]);
    return level;
}

bool AnyBranchSolved(const Puzzle::LevelData& level) {
    return std::any_of(level.begin(), level.end(), [](const std::vector<int>& b) { return Puzzle::MoveRules::IsSolved(Puzzle::MoveRules::Of(b)); });
}

}  // namespace

std::optional<GeneratedLevel> GenerateLevel(const LevelSpec& plan, const std::vector<int>& palette, std::uint64_t seed) {
    if (plan.colours < 1 || plan.colours > static_cast<int>(palette.size()) || plan.empty < 0 ||
        plan.colours + plan.empty > Puzzle::MoveRules::MAX_BRANCHES)
        return std::nullopt;
    Rng rng(seed);
    Puzzle::LevelSolver solver(plan.rule);
    std::optional<GeneratedLevel> best;
    int accepted = 0;
    auto distance = [&](const GeneratedLevel& g) {
        int below = std::max(0, plan.minMoves - g.moves), above = std::max(0, g.moves - plan.maxMoves);
        int off = plan.target ? std::abs(g.moves - plan.target) : 0;
        // A move outside the range outweighs distance from the target: for 10 to 20 moves with
        // target 15, 21 moves scores 1006 and 10 moves scores 5.
        return (below + above) * 1000 + off;
    };
    for (int attempt = 0; attempt < plan.attempts; ++attempt) {
        Puzzle::LevelData level = Deal(plan, palette, rng);
        if (AnyBranchSolved(level)) continue;
        Puzzle::SolveResult r = solver.Shortest(level, plan.maxStates);
        if (!r.solved()) continue;
        GeneratedLevel g{std::move(level), static_cast<int>(r.moves.size()), r.minimal};
        bool fits = g.moves >= plan.minMoves && g.moves <= plan.maxMoves;
        // Misfits compete too, so a solvable deal is returned even when none fits. On a tie the
        // earlier deal stays.
        if (!best || distance(g) < distance(*best)) best = std::move(g);
        if (fits && ++accepted >= plan.candidates) break;
    }
    return best;
}

}  // namespace roost_levels
