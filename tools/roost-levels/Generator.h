#pragma once
// Level generation: random deals of full branches plus empty ones, kept when their shortest
// solution is long enough; a series plan strings such levels into a difficulty curve.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "levels/LevelSolver.h"
#include "levels/MoveRules.h"

namespace roost_levels {

/// splitmix64: the same numbers on every platform and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, n).
    std::uint64_t Below(std::uint64_t n) {
        std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
        std::uint64_t x;
        do x = Next(); while (x >= limit);
        return x % n;
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i) std::swap(v[i], v[i + Below(v.size() - i)]);
    }

private:
    std::uint64_t state_;
};

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0);

struct LevelSpec {
    int colours = 2;
    int empty = 1;          ///< empty branches; branches = colours + empty
    int minMoves = 1;       ///< shortest solution at least this long
    int maxMoves = 1000;    ///< ... and at most this long
    int target = 0;         ///< preferred shortest length among the candidates (0: none)
    int candidates = 1;     ///< acceptable deals to choose the closest-to-target from
    int attempts = 400;     ///< deals to try before taking the best seen
    Puzzle::SolveRule rule = Puzzle::SolveRule::Classic;
    std::size_t maxStates = 3'000'000;
};

struct GeneratedLevel {
    Puzzle::LevelData level;
    int moves = 0;  ///< shortest solution length
    bool minimal = true;
};

/// One level for `plan` from `seed`; nothing when no solvable deal turned up.
std::optional<GeneratedLevel> GenerateLevel(const LevelSpec& plan, const std::vector<int>& palette, std::uint64_t seed);

}  // namespace roost_levels
