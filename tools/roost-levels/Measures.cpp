/*
 * Works out the figures that describe a level: its size, its shortest solution against a lower
 * bound, and how aimless play on it tends to end. The solver figures and the play figures are
 * computed independently from the same level. For play, the whole graph of reachable boards is
 * used when it is small enough, and odds are passed back through it; otherwise seeded random games
 * are played on packed branches and counted. Both ways stop at the same move cap, so their shares
 * can be compared.
 */
#include "Measures.h"

#include <algorithm>
#include <array>
#include <span>
#include <set>

#include "Generator.h"
#include "levels/MoveRules.h"
#include "levels/PackedStack.h"

namespace roost_levels {

namespace {

using Puzzle::MoveRules;
namespace Packed = Puzzle::Packed;

// One move's result, told by the two branches it changes: the board it leads to is the board
// less {was} plus {now}.
struct Step {
    int from = 0, to = 0;
    // Index 0 is the branch flown from, index 1 the one flown to, here and in `was`.
    std::uint16_t now[2] = {0, 0};
    std::uint16_t was[2] = {0, 0};
};

std::array<std::uint16_t, 4> Sorted4(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    std::array<std::uint16_t, 4> v{a, b, c, d};
    std::sort(v.begin(), v.end());
    return v;
}

// B - X + Y equals B - Z + W (X and Z within B) exactly when Y + Z equals W + X, as multisets.
bool SameBoard(const Step& p, const Step& q) {
    // With two empty branches, flying one run to either gives equal `now` and equal `was` pairs,
    // so both sides match and the second step counts as a repeat.
    return Sorted4(p.now[0], p.now[1], q.was[0], q.was[1]) == Sorted4(q.now[0], q.now[1], p.was[0], p.was[1]);
}

}  // namespace

Playouts RandomPlayouts(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed) {
    Playouts out;
    bool fits = false;
    const SortedBoard start = PackLevel(level, rule, &fits).first;
    // Zero runs are reported here, so both shares read 0.0 without anything having been played.
    if (!fits) return out;
    Rng rng(seed);
    std::array<Step, MoveRules::MAX_BRANCHES * MoveRules::MAX_BRANCHES> steps{};
    for (int run = 0; run < runs; ++run) {
        SortedBoard s = start;
        ++out.runs;
        for (int made = 0;; ++made) {
            bool won = true;
            for (int b = 0; b < s.n && won; ++b) won = Packed::gInfo[s.b[b]].done;
            if (won) {
                ++out.wins;
                break;
            }
            // Tested after the win and before the search for moves: a win on the last allowed move
            // counts, while a board stuck at that point stays undecided, as in ExactPlayouts.
            if (made == kPlayoutMoveCap) break;
            int count = 0;
            for (int f = 0; f < s.n; ++f) {
                if (Packed::gInfo[s.b[f]].count == 0) continue;
                for (int t = 0; t < s.n; ++t) {
                    if (t == f) continue;
                    // `now` starts as a copy of `was`, because Move changes the two branches in
                    // place.
                    Step m{f, t, {s.b[f], s.b[t]}, {s.b[f], s.b[t]}};
                    if (!Packed::Move(m.now[0], m.now[1], rule)) continue;
                    if (m.now[0] == m.was[1] && m.now[1] == m.was[0]) continue;  // the board as it was
                    // Without this, a board reached by two different moves would be drawn twice as
                    // often as the others.
                    bool seen = false;
                    for (int k = 0; k < count && !seen; ++k) seen = SameBoard(steps[k], m);
                    if (!seen) steps[count++] = m;
                }
            }
            if (!count) {
                ++out.deadEnds;
                break;
            }
            const Step& m = steps[rng.Below(static_cast<std::uint64_t>(count))];
            // The branches are not sorted again: the win test and SameBoard give the same answer
            // in any branch order.
            s.b[m.from] = m.now[0];
            s.b[m.to] = m.now[1];
        }
    }
    return out;
}

Playouts ExactPlayouts(const ReachableBoards& reach) {
    // Odds of ending dead or won within k more moves, for k = 0 .. the cap; with no move left
    // to make, only a won board counts.
    const std::size_t n = reach.boards.size();
    std::vector<double> dead(n, 0.0), won(n, 0.0), nextDead(n), nextWon(n);
    for (std::size_t i = 0; i < n; ++i) won[i] = reach.won[i] ? 1.0 : 0.0;
    for (int k = 1; k <= kPlayoutMoveCap; ++k) {
        bool same = true;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& next = reach.next[i];
            if (reach.won[i]) {
                nextDead[i] = 0, nextWon[i] = 1;
            } else if (next.empty()) {
                nextDead[i] = 1, nextWon[i] = 0;
            } else {
                double d = 0, w = 0;
                for (auto j : next) d += dead[j], w += won[j];
                nextDead[i] = d / static_cast<double>(next.size());
                nextWon[i] = w / static_cast<double>(next.size());
            }
            same = same && nextDead[i] == dead[i] && nextWon[i] == won[i];
        }
        // Swapped only after the full pass, so each average reads odds for k - 1 moves and never a
        // mix of two passes.
        dead.swap(nextDead);
        won.swap(nextWon);
        if (same) break;  // no longer changes: every path has ended
    }
    Playouts out;
    out.exact = true;
    out.exactDead = dead[0];
    out.exactWon = won[0];
    return out;
}

Playouts PlayoutMeasure(const Puzzle::LevelData& level, Puzzle::SolveRule rule, int runs, std::uint64_t seed) {
    if (auto reach = Reach(level, rule, kExactBoards)) return ExactPlayouts(*reach);
    return RandomPlayouts(level, rule, runs, seed);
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
    // Unsolved levels keep moves at -1 and aboveBound at 0, so a 0 there means "on the bound" only
    // when moves is not -1.
    if (r.solved()) {
        m.moves = static_cast<int>(r.moves.size());
        m.minimal = r.minimal;
        m.aboveBound = m.moves - m.lowerBound;
    }
    if (playouts > 0) m.playouts = PlayoutMeasure(level, rule, playouts, seed);
    return m;
}

}  // namespace roost_levels
