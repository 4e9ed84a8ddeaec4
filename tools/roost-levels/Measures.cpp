/*
 * Measures how a level plays: random playouts count wins and dead ends, and a search gives the
 * solution length to set against a lower bound. MeasureLevel gathers both and runs RandomPlayouts
 * only when playouts are asked for. Each playout starts from a copy of the same board, while one
 * Rng runs on through them all.
 */
#include "Measures.h"

#include <array>
#include <span>
#include <set>

#include "Generator.h"
#include "levels/MoveRules.h"

namespace roost_levels {

namespace {

using Puzzle::MoveRules;

// A board of small arrays: a playout makes hundreds of moves, each read through the rule book.
struct Board {
    int n = 0;
    std::array<std::array<int, MoveRules::STACK_SIZE>, MoveRules::MAX_BRANCHES> birds{};
    std::array<int, MoveRules::MAX_BRANCHES> size{};

    // Shows only the first size[b] birds. Cells beyond may hold old ones, so setting size to 0 is
    // enough to clear a branch.
    MoveRules::Stack View(int b) const {
        return MoveRules::Of(std::span<const int>(birds[static_cast<std::size_t>(b)].data(), static_cast<std::size_t>(size[b])));
    }
};

}  // namespace

Playouts RandomPlayouts(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed) {
    Playouts out;
    // A level too large for the fixed arrays gives a result with 0 runs, as does a branch too tall
    // below.
    if (level.size() > static_cast<std::size_t>(MoveRules::MAX_BRANCHES)) return out;
    Board start;
    start.n = static_cast<int>(level.size());
    for (int b = 0; b < start.n; ++b) {
        if (level[b].size() > static_cast<std::size_t>(MoveRules::STACK_SIZE)) return out;
        for (int c : level[b]) start.birds[b][start.size[b]++] = c;
        if (MoveRules::FliesAway(start.View(b), rule)) start.size[b] = 0;
    }
    Rng rng(seed);
    std::array<std::pair<int, int>, MoveRules::MAX_BRANCHES * MoveRules::MAX_BRANCHES> moves{};
    std::array<MoveRules::Stack, MoveRules::MAX_BRANCHES> view{};
    for (int run = 0; run < runs; ++run) {
        Board s = start;
        ++out.runs;
        for (int made = 0;; ++made) {
            bool won = true;
            for (int b = 0; b < s.n; ++b) {
                // Filled for every branch, even once the board is known not to be won, because the
                // move scan below reads them all.
                view[b] = s.View(b);
                won = won && (view[b].count == 0 || MoveRules::IsSolved(view[b]));
            }
            if (won) {
                ++out.wins;
                break;
            }
            // Tested after the win, so a win on the last allowed move counts; a capped run adds to
            // runs alone.
            if (made == kPlayoutMoveCap) break;
            int count = 0;
            for (int f = 0; f < s.n; ++f) {
                if (!MoveRules::CanLeave(view[f], rule)) continue;
                for (int t = 0; t < s.n; ++t) {
                    if (t == f || !MoveRules::CanMove(view[f], view[t])) continue;
                    // A whole one-coloured stack onto an empty branch changes nothing.
                    if (view[t].count == 0 && view[f].run == view[f].count) continue;
                    moves[count++] = {f, t};
                }
            }
            if (!count) {
                ++out.deadEnds;
                break;
            }
            auto [f, t] = moves[rng.Below(static_cast<std::uint64_t>(count))];
            int k = MoveRules::BirdsThatFit(view[f], view[t]);
            for (int i = 0; i < k; ++i) s.birds[t][s.size[t]++] = view[f].top;
            s.size[f] -= k;
            // Only the branch that gained birds can have become ready to fly away.
            if (MoveRules::FliesAway(s.View(t), rule)) s.size[t] = 0;
        }
    }
    return out;
}

Measure MeasureLevel(const Puzzle::LevelData& level, Puzzle::SolveRule rule, std::size_t maxStates, int playouts,
                     std::uint64_t seed) {
    Measure m;
    m.branches = static_cast<int>(level.size());
    std::set<int> colours;
    for (const auto& b : level) {
        if (b.empty()) ++m.empty;
        colours.insert(b.begin(), b.end());
    }
    m.colours = static_cast<int>(colours.size());
    m.lowerBound = Puzzle::LevelSolver::LowerBound(level);
    auto r = Puzzle::LevelSolver(rule).Solve(level, maxStates);
    m.status = r.status;
    // Without a solution, moves stays -1 and aboveBound 0, so read status or moves before trusting
    // aboveBound.
    if (r.solved()) {
        m.moves = static_cast<int>(r.moves.size());
        m.minimal = r.minimal;
        m.aboveBound = m.moves - m.lowerBound;
    }
    if (playouts > 0) m.playouts = RandomPlayouts(level, rule, playouts, seed);
    return m;
}

}  // namespace roost_levels
