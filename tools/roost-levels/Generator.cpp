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

Puzzle::LevelData Deal(const LevelSpec& spec, const std::vector<int>& palette, Rng& rng) {
    std::vector<int> colours = palette;
    rng.Shuffle(colours);
    colours.resize(static_cast<std::size_t>(spec.colours));
    std::vector<int> birds;
    for (int c : colours)
        for (int k = 0; k < 4; ++k) birds.push_back(c);
    rng.Shuffle(birds);
    Puzzle::LevelData level(static_cast<std::size_t>(spec.colours + spec.empty));
    for (std::size_t i = 0; i < birds.size(); ++i) level[i / 4].push_back(birds[i]);
    return level;
}

bool AnyBranchSolved(const Puzzle::LevelData& level) {
    for (const auto& b : level)
        if (b.size() == 4 && std::all_of(b.begin(), b.end(), [&](int c) { return c == b[0]; })) return true;
    return false;
}

}  // namespace

std::optional<GeneratedLevel> GenerateLevel(const LevelSpec& spec, const std::vector<int>& palette, std::uint64_t seed) {
    if (spec.colours < 1 || spec.colours > static_cast<int>(palette.size()) || spec.empty < 0 ||
        spec.colours + spec.empty > 12)
        return std::nullopt;
    Rng rng(seed);
    Puzzle::LevelSolver solver(spec.rule);
    std::optional<GeneratedLevel> best;
    int accepted = 0;
    auto distance = [&](const GeneratedLevel& g) {
        int below = std::max(0, spec.minMoves - g.moves), above = std::max(0, g.moves - spec.maxMoves);
        int off = spec.target ? std::abs(g.moves - spec.target) : 0;
        return (below + above) * 1000 + off;
    };
    for (int attempt = 0; attempt < spec.attempts; ++attempt) {
        Puzzle::LevelData level = Deal(spec, palette, rng);
        if (AnyBranchSolved(level)) continue;
        Puzzle::SolveResult r = solver.Shortest(level, spec.maxStates);
        if (!r.solved()) continue;
        GeneratedLevel g{std::move(level), static_cast<int>(r.moves.size()), r.minimal};
        bool fits = g.moves >= spec.minMoves && g.moves <= spec.maxMoves;
        if (!best || distance(g) < distance(*best)) best = std::move(g);
        if (fits && ++accepted >= spec.candidates) break;
    }
    return best;
}

}  // namespace roost_levels
