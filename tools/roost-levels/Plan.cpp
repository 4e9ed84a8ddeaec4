#include "Plan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "Generator.h"
#include "Measures.h"
#include "Reachable.h"
#include "SeriesFile.h"
#include "levels/MoveRules.h"

namespace roost_levels {

using Puzzle::LevelData;
using Puzzle::SolveRule;

std::size_t SeriesPlan::Size() const {
    std::size_t n = 0;
    for (const auto& s : stages) n += static_cast<std::size_t>(s.levels);
    return n;
}

namespace {

template <class T>
std::pair<T, T> Range(const engine::Json& stage, const char* key, T fallback) {
    if (!stage.contains(key)) return {fallback, fallback};
    const auto& v = stage.at(key);
    if (v.is_array()) return {v.at(0).get<T>(), v.at(1).get<T>()};
    return {v.get<T>(), v.get<T>()};
}

}  // namespace

std::vector<SeriesPlan> ReadPlan(const engine::Json& plan) {
    std::vector<SeriesPlan> out;
    for (const auto& s : plan.at("series")) {
        SeriesPlan p;
        p.name = s.at("name").get<std::string>();
        p.file = s.at("file").get<std::string>();
        auto rule = RuleFromName(s.at("rule").get<std::string>());
        if (!rule) throw std::invalid_argument("rule is classic or challenge");
        p.rule = *rule;
        p.seed = s.at("seed").get<std::uint64_t>();
        p.deals = s.value("deals", p.deals);
        p.candidates = s.value("candidates", p.candidates);
        p.tolerance = s.value("tolerance", p.tolerance);
        p.deadTolerance = s.value("deadTolerance", p.deadTolerance);
        p.maxStates = s.value("maxStates", p.maxStates);
        p.playouts = s.value("playouts", p.playouts);
        p.hardEvery = s.value("hardEvery", p.hardEvery);
        p.hardMoves = s.value("hardMoves", p.hardMoves);
        p.hardDead = s.value("hardDead", p.hardDead);
        p.lockMatters = s.value("lockMatters", p.lockMatters);
        p.fewerEmptyDead = s.value("fewerEmptyDead", p.fewerEmptyDead);
        p.hardFewerEmpty = s.value("hardFewerEmpty", p.hardFewerEmpty);
        p.rhythmFrom = s.value("rhythmFrom", p.rhythmFrom);
        p.partialDeals = s.value("partialDeals", p.partialDeals);
        p.rhythmRounds = s.value("rhythmRounds", p.rhythmRounds);
        p.earlyLevels = s.value("earlyLevels", p.earlyLevels);
        p.walk = s.value("walk", p.walk);
        p.walkStale = s.value("walkStale", p.walkStale);
        p.partialWalk = s.value("partialWalk", p.partialWalk);
        p.rhythmPlayouts = s.value("rhythmPlayouts", p.rhythmPlayouts);
        p.rhythmWalk = s.value("rhythmWalk", p.rhythmWalk);
        if (s.contains("stretch")) std::tie(p.stretchMin, p.stretchMax) = Range<int>(s, "stretch", 0);
        if (s.contains("deadFloor")) {
            p.deadFloorFrom = s.at("deadFloor").at(0).get<int>();
            p.deadFloor = s.at("deadFloor").at(1).get<double>();
        }
        if (p.stretchMin < 0 || p.stretchMax < p.stretchMin || (p.stretchMin > 0 && p.stretchMin < 4))
            throw std::invalid_argument("stretch is [min, max] with 4 <= min <= max");
        if (p.walk < 0 || p.partialWalk < 0 || p.rhythmWalk < 0 || p.walkStale < 1)
            throw std::invalid_argument("walk, partialWalk and rhythmWalk are at least 0 and walkStale at least 1");
        for (const auto& st : s.at("stages")) {
            StagePlan stage;
            stage.levels = st.at("levels").get<int>();
            stage.colours = st.at("colours").get<int>();
            std::tie(stage.emptyFrom, stage.emptyTo) = Range<int>(st, "empty", 2);
            if (st.contains("share")) std::tie(stage.shareFrom, stage.shareTo) = Range<double>(st, "share", 0.0);
            std::tie(stage.movesFrom, stage.movesTo) = Range<int>(st, "moves", 3);
            std::tie(stage.deadFrom, stage.deadTo) = Range<double>(st, "deadEnd", 0.0);
            stage.partialEvery = st.value("partialEvery", 0);
            stage.partialNeeded = st.value("partialNeeded", true);
            stage.uneven = st.value("uneven", false);
            stage.safe = st.value("safe", false);
            stage.partialOpening = st.value("partialOpening", false);
            if (stage.levels < 1 || stage.colours < 1 || stage.emptyFrom < 1 || stage.emptyTo < 1)
                throw std::invalid_argument("a stage needs levels, colours and empty of at least 1");
            p.stages.push_back(stage);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<int> StretchLengths(const SeriesPlan& plan) {
    std::vector<int> out;
    if (plan.stretchMin <= 0) return out;
    // Stages of one colour count in a row are cut as one: a stretch ends where a colour count does.
    std::vector<int> runs;
    for (std::size_t k = 0; k < plan.stages.size(); ++k)
        if (k > 0 && plan.stages[k].colours == plan.stages[k - 1].colours) runs.back() += plan.stages[k].levels;
        else runs.push_back(plan.stages[k].levels);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const int n = runs[k];
        // As many stretches as keep their mean length nearest the middle of the range; each
        // starts at the shortest and takes the rest a level at a time, at random (a colour
        // count of fewer levels than the shortest stretch is one stretch).
        const int middle = (plan.stretchMin + plan.stretchMax + 1) / 2;
        int count = std::max(1, (n + middle / 2) / middle);
        while (count > 1 && count * plan.stretchMin > n) --count;
        while (count * plan.stretchMax < n) ++count;
        std::vector<int> lengths(static_cast<std::size_t>(count), std::min(plan.stretchMin, n / count));
        int rest = n - std::accumulate(lengths.begin(), lengths.end(), 0);
        Rng rng(MixSeed(plan.seed, 0x57e7c4 + k));
        while (rest > 0) {
            auto& l = lengths[static_cast<std::size_t>(rng.Below(static_cast<std::uint64_t>(count)))];
            if (l >= plan.stretchMax && count * plan.stretchMax >= n) continue;
            ++l;
            --rest;
        }
        out.insert(out.end(), lengths.begin(), lengths.end());
    }
    return out;
}

namespace {

enum class Kind { Normal, Hard, Breather };

// The levels between a breather and its hard level rise from this share of the hard level's
// step below their stage's line to as much above it.
constexpr double kRise = 0.6;

struct Target {
    int lv = 0;
    int colours = 2, empty = 1, moves = 3;
    int stageEmpty = 1;  ///< the stage's own empty branch count, before any step down
    double dead = 0;
    bool partial = false;
    bool partialNeeded = true;
    bool uneven = false;
    bool safe = false;
    bool partialOpening = false;
    bool firstOfColour = false;
    Kind kind = Kind::Normal;
    double rise = 0;  ///< a level between a breather and its hard level: -kRise (first) .. kRise (last)
};

std::vector<Target> Targets(const SeriesPlan& plan) {
    std::vector<Target> out;
    int previousColours = 0;
    for (const auto& stage : plan.stages) {
        double acc = 0;
        for (int k = 0; k < stage.levels; ++k) {
            Target t;
            t.lv = static_cast<int>(out.size()) + 1;
            double f = stage.levels > 1 ? static_cast<double>(k) / (stage.levels - 1) : 0.0;
            t.colours = stage.colours;
            // The step to another empty branch count comes in gradually: a rising share of the
            // stage's levels take the new count, spread evenly.
            t.empty = t.stageEmpty = stage.emptyFrom;
            if (stage.emptyTo != stage.emptyFrom) {
                acc += stage.shareFrom + (stage.shareTo - stage.shareFrom) * (stage.levels > 1 ? f : 1.0);
                if (acc >= 1) {
                    acc -= 1;
                    t.empty = stage.emptyTo;
                }
            }
            t.moves = static_cast<int>(std::lround(stage.movesFrom + (stage.movesTo - stage.movesFrom) * f));
            t.dead = stage.deadFrom + (stage.deadTo - stage.deadFrom) * f;
            if (t.empty < stage.emptyFrom) t.dead += plan.fewerEmptyDead;
            t.partial = stage.partialEvery > 0 && (k + 1) % stage.partialEvery == 0;
            t.partialNeeded = stage.partialNeeded;
            t.uneven = stage.uneven || t.partial;
            t.safe = stage.safe;
            t.partialOpening = stage.partialOpening;
            t.uneven = t.uneven || t.partialOpening;
            if (t.partial && stage.emptyTo < t.empty) {
                // Tight boards need the rule far more often.
                t.empty = stage.emptyTo;
                t.dead += plan.fewerEmptyDead;
            }
            t.firstOfColour = k == 0 && previousColours && stage.colours > previousColours;
            if (plan.stretchMin == 0 && plan.hardEvery > 0 && t.lv % plan.hardEvery == 0) t.kind = Kind::Hard;
            else if (plan.stretchMin == 0 && plan.hardEvery > 0 && t.lv > 1 && t.lv % plan.hardEvery == 1) t.kind = Kind::Breather;
            out.push_back(t);
        }
        previousColours = stage.colours;
    }
    // Stretches: a breather first (not the series' first level), the hard level last, and the
    // levels between rising from the one to the other.
    std::size_t at = 0;
    for (int length : StretchLengths(plan)) {
        for (int q = 0; q < length && at + static_cast<std::size_t>(q) < out.size(); ++q) {
            Target& t = out[at + static_cast<std::size_t>(q)];
            if (q == length - 1) t.kind = Kind::Hard;
            else if (q == 0 && t.lv > 1) t.kind = Kind::Breather;
            else if (length > 3) t.rise = kRise * (-1 + 2 * static_cast<double>(q - 1) / (length - 3));
        }
        at += static_cast<std::size_t>(length);
    }
    // A new colour comes as a breather after a hard level.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i].firstOfColour) {
            out[i].kind = Kind::Breather;
            if (out[i - 1].kind == Kind::Normal) out[i - 1].kind = Kind::Hard;
        }
    for (auto& t : out) {
        if (t.lv < plan.rhythmFrom) continue;  // the opening levels are written out as they come
        const double sign = t.kind == Kind::Hard ? 1 : t.kind == Kind::Breather ? -1 : t.rise;
        t.moves = std::max(1, t.moves + static_cast<int>(std::lround(sign * plan.hardMoves)));
        t.dead = std::clamp(t.dead + sign * plan.hardDead, 0.0, 1.0);
        if (t.kind == Kind::Hard && plan.hardFewerEmpty && t.empty > 1) --t.empty;
        if (t.kind == Kind::Breather && t.empty < t.stageEmpty) {
            // A breather keeps the stage's room, whatever the step down would have given it.
            t.empty = t.stageEmpty;
            t.dead = std::max(0.0, t.dead - plan.fewerEmptyDead);
        }
        // Aimed a little above the floor, so that the rhythm's finer measure keeps it there.
        if (plan.deadFloorFrom > 0 && t.lv >= plan.deadFloorFrom) t.dead = std::max(t.dead, plan.deadFloor + plan.deadTolerance / 4);
    }
    return out;
}

struct Candidate {
    LevelData level;
    Form form;
    int moves = 0;
    double dead = 0;
    double score = 0;
    bool partial = false;  ///< meets its target's need of a partial move
    double fineDead = -1;  ///< dead-end share from rhythmPlayouts playouts, once asked for
};

// A board kept for a target, scored by how far it stands from the target's moves and dead-end share.
Candidate Kept(const Target& t, LevelData level, Form form, int moves, double dead, bool partial) {
    Candidate c;
    c.level = std::move(level);
    c.form = std::move(form);
    c.moves = moves;
    c.dead = dead;
    c.score = std::abs(moves - t.moves) + 10 * std::abs(dead - t.dead);
    c.partial = partial;
    return c;
}

bool AnyBranchSolved(const LevelData& level) {
    return std::any_of(level.begin(), level.end(),
                       [](const std::vector<int>& b) { return Puzzle::MoveRules::IsSolved(Puzzle::MoveRules::Of(b)); });
}

// Uneven deals spread the birds over every branch, a few high and some low: such boards need
// a partial move far more often than boards of full branches do.
LevelData Deal(int colourCount, int empty, const std::vector<int>& palette, Rng& rng, bool uneven) {
    std::vector<int> colours = palette;
    rng.Shuffle(colours);
    colours.resize(static_cast<std::size_t>(colourCount));
    std::vector<int> birds;
    for (int c : colours)
        for (int k = 0; k < Puzzle::MoveRules::STACK_SIZE; ++k) birds.push_back(c);
    rng.Shuffle(birds);
    const auto branches = static_cast<std::size_t>(colourCount + empty);
    LevelData level(branches);
    for (std::size_t i = 0; i < birds.size(); ++i) {
        std::size_t b = i / 4;
        if (uneven)
            do b = static_cast<std::size_t>(rng.Below(branches));
            while (level[b].size() >= 4);
        level[b].push_back(birds[i]);
    }
    return level;
}

// Whether no board reachable from the start is lost (a board too large to read whole is not
// taken for safe).
bool NothingLost(const LevelData& level, SolveRule rule, std::size_t maxStates) {
    auto reach = Reach(level, rule, maxStates);
    return reach && LostBoards(*reach).empty();
}

// Whether a solution at most one move longer than the shortest (`moves`) opens with a partial
// move (a run of which only some birds fit) and then flies the rest of that run, whole, onto
// a third branch. Shown first, the rule costs the player a move at most.
bool OpensWithPartial(const LevelData& level, int moves, SolveRule rule, std::size_t maxStates) {
    using Puzzle::MoveRules;
    const int n = static_cast<int>(level.size());
    for (int f = 0; f < n; ++f)
        for (int t = 0; t < n; ++t) {
            const auto& from = level[static_cast<std::size_t>(f)];
            if (t == f || from.empty()) continue;
            const MoveRules::Stack a = MoveRules::Of(from), b = MoveRules::Of(level[static_cast<std::size_t>(t)]);
            const int k = MoveRules::BirdsToFly(a, b, rule);
            if (k == 0 || k == a.run || b.count == 0) continue;
            for (int z = 0; z < n; ++z) {
                if (z == f || z == t) continue;
                LevelData after = level;
                MoveRules::Apply(after, f, t, rule);
                const MoveRules::Stack rest = MoveRules::Of(after[static_cast<std::size_t>(f)]);
                const MoveRules::Stack onto = MoveRules::Of(after[static_cast<std::size_t>(z)]);
                if (onto.count == 0 || MoveRules::BirdsToFly(rest, onto, rule) != a.run - k) continue;
                MoveRules::Apply(after, f, z, rule);
                if (Puzzle::LevelSolver(rule).SolvableWithin(after, moves - 1, maxStates) == true) return true;
            }
        }
    return false;
}

// Whether the moves, played under `rule`, are all allowed and win.
bool WinsUnder(LevelData level, const std::vector<Puzzle::SolverMove>& moves, SolveRule rule) {
    for (const auto& m : moves)
        if (!Puzzle::MoveRules::Apply(level, m.from, m.to, rule)) return false;
    return Puzzle::MoveRules::IsWon(level);
}

// Whether a solution moves only part of a run somewhere.
bool UsesPartialMove(LevelData level, const std::vector<Puzzle::SolverMove>& moves, SolveRule rule) {
    Puzzle::LevelSolver solver(rule);
    for (const auto& m : moves) {
        const auto& from = level[static_cast<std::size_t>(m.from)];
        std::size_t run = 0;
        while (run < from.size() && from[from.size() - 1 - run] == from.back()) ++run;
        if (4 - level[static_cast<std::size_t>(m.to)].size() < run) return true;
        solver.Apply(level, m);
    }
    return false;
}

// What one search tells of a board: whether it may stand for the target at all (solvable
// and, with lockMatters, longer under the lock), and its measures.
struct Probe {
    bool usable = false;
    int moves = 0;
    double dead = 0;
    bool partial = false;  ///< every shortest solution needs a partial move (only looked at when asked)
};

Probe Examine(const SeriesPlan& plan, const Target& t, const LevelData& level, std::uint64_t playSeed) {
    Probe p;
    if (AnyBranchSolved(level)) return p;
    int classicMoves = -1;
    if (plan.lockMatters) {
        Puzzle::SolveResult classic = Puzzle::LevelSolver(SolveRule::Classic).Shortest(level, plan.maxStates);
        // Every move under the lock is allowed under the classic rule too, so a board the
        // classic rule cannot win is lost under the lock as well.
        if (!classic.solved() || WinsUnder(level, classic.moves, plan.rule)) return p;
        classicMoves = static_cast<int>(classic.moves.size());
    }
    Puzzle::SolveResult r = Puzzle::LevelSolver(plan.rule).Shortest(level, plan.maxStates);
    if (!r.solved()) return p;
    p.moves = static_cast<int>(r.moves.size());
    if (plan.lockMatters && p.moves <= classicMoves) return p;
    if (t.safe && !NothingLost(level, plan.rule, plan.maxStates)) return p;
    if (t.partialOpening && !OpensWithPartial(level, p.moves, plan.rule, plan.maxStates)) return p;
    p.usable = true;
    p.dead = PlayoutMeasure(level, plan.rule, plan.playouts, playSeed).DeadEndShare();
    if (t.partial && UsesPartialMove(level, r.moves, plan.rule)) {
        if (!t.partialNeeded) p.partial = true;
        else p.partial = Puzzle::LevelSolver(plan.rule, false).SolvableWithin(level, p.moves, plan.maxStates) == false;
    }
    return p;
}

// How far a board stands from its target's moves and dead-end share; 0 inside the tolerances.
double Miss(const SeriesPlan& plan, const Target& t, const Probe& p) {
    double moves = std::max(0, std::abs(p.moves - t.moves) - plan.tolerance);
    double dead = std::max(0.0, std::abs(p.dead - t.dead) - plan.deadTolerance);
    return moves + 10 * dead;
}

// ... and from a partial move it must need.
double Distance(const SeriesPlan& plan, const Target& t, const Probe& p) {
    return Miss(plan, t, p) + (t.partial && !p.partial ? 3 : 0);
}

// Boards of the rare kinds (the lock matters, a partial move is needed) lie close together:
// a swap of two birds of a board that has the property keeps it far more often than a fresh
// deal finds it. So the walk starts from the first usable deal and swaps birds, keeping a
// swap that leaves the board usable and no farther from the target (now and then a farther
// one, so that it does not stall), and keeps every board on the way that meets the target.
// `budget` bounds the searches.
std::vector<Candidate> Walk(const SeriesPlan& plan, const Target& t, const std::vector<int>& palette, int round,
                            std::uint64_t budget) {
    std::vector<Candidate> kept;
    std::set<Form> seen;
    Rng rng(MixSeed(plan.seed, static_cast<std::uint64_t>(t.lv), 0x3a1c + static_cast<std::uint64_t>(round)));
    std::uint64_t searches = 0;
    auto examine = [&](const LevelData& level) {
        ++searches;
        return Examine(plan, t, level, MixSeed(plan.seed ^ 0x5eed, static_cast<std::uint64_t>(t.lv), searches + (static_cast<std::uint64_t>(round) << 32)));
    };
    // A level that must need a partial move also keeps ordinary boards met on the way, to
    // stand in when no board needing one turns up.
    int full = 0, ordinary = 0;
    auto keep = [&](const LevelData& level, const Probe& p, Form form) {
        if (Miss(plan, t, p) > 0) return;
        const bool partial = !t.partial || p.partial;
        if (!partial && ordinary >= plan.candidates) return;
        ++(partial ? full : ordinary);
        kept.push_back(Kept(t, level, std::move(form), p.moves, p.dead, partial));
    };
    while (searches < budget && full < plan.candidates) {
        LevelData at;
        Probe here;
        while (searches < budget && !here.usable) {
            at = Deal(t.colours, t.empty, palette, rng, t.uneven);
            if (!AnyBranchSolved(at)) here = examine(at);
        }
        if (!here.usable) break;
        Form form = CanonicalForm(at);
        seen.insert(form);
        keep(at, here, std::move(form));
        double distance = Distance(plan, t, here);
        for (int stale = 0; stale < plan.walkStale && searches < budget && full < plan.candidates;) {
            LevelData next = at;
            std::size_t b1, b2, k1, k2;
            do {
                b1 = static_cast<std::size_t>(rng.Below(next.size()));
                b2 = static_cast<std::size_t>(rng.Below(next.size()));
            } while (next[b1].empty() || next[b2].empty());
            k1 = static_cast<std::size_t>(rng.Below(next[b1].size()));
            k2 = static_cast<std::size_t>(rng.Below(next[b2].size()));
            if (next[b1][k1] == next[b2][k2]) continue;
            std::swap(next[b1][k1], next[b2][k2]);
            if (AnyBranchSolved(next)) continue;
            Form f = CanonicalForm(next);
            if (!seen.insert(f).second) {
                ++stale;
                continue;
            }
            Probe there = examine(next);
            if (!there.usable) {
                ++stale;
                continue;
            }
            const int before = full;
            keep(next, there, std::move(f));
            double d = Distance(plan, t, there);
            bool progress = full > before || d < distance;
            if (d <= distance || rng.Below(8) == 0) {
                at = std::move(next);
                here = there;
                distance = d;
            }
            stale = progress ? 0 : stale + 1;
        }
    }
    if (full) kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Candidate& c) { return !c.partial; }), kept.end());
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return kept;
}

bool Walks(const SeriesPlan& plan, const Target& t) { return plan.walk > 0 || (plan.partialWalk > 0 && t.partial && t.partialNeeded); }

// A level that must need a partial move is a rarer find still: its budget is partialWalk
// (partialDeals when that is not given).
std::uint64_t WalkBudget(const SeriesPlan& plan, const Target& t) {
    return static_cast<std::uint64_t>(!t.partial ? plan.walk : plan.partialWalk > 0 ? plan.partialWalk : plan.partialDeals);
}

// The levels a target could take, best first. Independent of every other level, so levels
// are dealt in parallel; the choice among them (refusing duplicates) is made in order later.
// `round` 0 is the first look; later rounds, made only when every level kept was refused,
// deal afresh.
std::vector<Candidate> Deals(const SeriesPlan& plan, const Target& t, const std::vector<int>& palette, int round = 0) {
    if (Walks(plan, t)) return Walk(plan, t, palette, round, WalkBudget(plan, t));
    std::vector<Candidate> kept;
    Puzzle::LevelSolver solver(plan.rule);
    for (int pass = 0; pass < 2 && kept.empty(); ++pass) {
        // A second pass, only when the first kept nothing, widens the dead-end window.
        double deadTolerance = plan.deadTolerance * (pass ? 3 : 1);
        Rng rng(MixSeed(plan.seed, static_cast<std::uint64_t>(t.lv), static_cast<std::uint64_t>(pass + 2 * round)));
        // A level that must need a partial move is a rare find: it gets many more deals.
        const int deals = t.partial || t.partialOpening ? plan.partialDeals : plan.deals;
        for (int attempt = 0; attempt < deals && static_cast<int>(kept.size()) < plan.candidates; ++attempt) {
            LevelData level = Deal(t.colours, t.empty, palette, rng, t.uneven);
            if (AnyBranchSolved(level)) continue;
            // Playouts cost little next to a search: they sift the deals first.
            double dead = PlayoutMeasure(level, plan.rule, plan.playouts, MixSeed(plan.seed ^ 0x5eed, t.lv, attempt))
                              .DeadEndShare();
            if (std::abs(dead - t.dead) > deadTolerance) continue;
            int classicMoves = 0;
            if (plan.lockMatters) {
                // The lock matters when the classic rule wins in fewer moves. Most boards show at
                // once that it does not: a classic shortest solution that also wins with the lock.
                Puzzle::SolveResult classic = Puzzle::LevelSolver(SolveRule::Classic).Shortest(level, plan.maxStates);
                if (!classic.solved() || WinsUnder(level, classic.moves, plan.rule)) continue;
                classicMoves = static_cast<int>(classic.moves.size());
            }
            Puzzle::SolveResult r = solver.Shortest(level, plan.maxStates);
            if (!r.solved()) continue;
            int moves = static_cast<int>(r.moves.size());
            if (std::abs(moves - t.moves) > plan.tolerance) continue;
            // A shortest solution without a partial move shows one is not needed: no second search.
            if (t.partial && !UsesPartialMove(level, r.moves, plan.rule)) continue;
            if (plan.lockMatters && moves <= classicMoves) continue;
            if (t.partial && t.partialNeeded) {
                auto whole = Puzzle::LevelSolver(plan.rule, false).SolvableWithin(level, moves, plan.maxStates);
                if (whole != false) continue;
            }
            if (t.safe && !NothingLost(level, plan.rule, plan.maxStates)) continue;
            if (t.partialOpening && !OpensWithPartial(level, moves, plan.rule, plan.maxStates)) continue;
            Form form = CanonicalForm(level);
            kept.push_back(Kept(t, std::move(level), std::move(form), moves, dead, t.partial));
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return kept;
}

// Levels are chosen one after another, so a later look at one level runs as a fixed number of
// sets side by side: the same boards whatever the number of threads.
constexpr int kSetsSideBySide = 8;

std::vector<Candidate> SideBySide(unsigned jobs, const std::function<std::vector<Candidate>(int)>& makeSet) {
    std::vector<std::vector<Candidate>> sets(kSetsSideBySide);
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int k = next++; k < kSetsSideBySide; k = next++) sets[k] = makeSet(k);
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs && j < kSetsSideBySide; ++j) threads.emplace_back(worker);
    worker();
    for (auto& th : threads) th.join();
    std::vector<Candidate> out;
    for (auto& w : sets) out.insert(out.end(), w.begin(), w.end());
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return out;
}

// Another round of deals for a level whose kept boards were all refused.
std::vector<Candidate> MoreDeals(const SeriesPlan& plan, const Target& t, const std::vector<int>& palette, int round,
                                 unsigned jobs) {
    const bool walks = Walks(plan, t);
    // The opening levels, written out before the rhythm starts, keep their plain rounds.
    if (!walks && (plan.rhythmPlayouts == 0 || t.lv < plan.rhythmFrom)) return Deals(plan, t, palette, round);
    return SideBySide(jobs, [&](int k) {
        const int set = 1 + (round - 1) * kSetsSideBySide + k;
        return walks ? Walk(plan, t, palette, set, WalkBudget(plan, t)) : Deals(plan, t, palette, set);
    });
}

// The walks of a hard level that stays below its block, toward `above`; their own seeds.
std::vector<Candidate> RhythmWalks(const SeriesPlan& plan, const Target& above, const std::vector<int>& palette,
                                   int round, unsigned jobs) {
    return SideBySide(jobs, [&](int k) {
        const int set = 0x10000 + (round - 1) * kSetsSideBySide + k;
        return Walk(plan, above, palette, set, static_cast<std::uint64_t>(plan.rhythmWalk));
    });
}
constexpr int kRhythmWalkRounds = 3;

// A hard level stands above the one before it, and a breather (or the first level of a new
// colour) below, in both measures, by a margin that a fresh set of playouts will not erase.
constexpr double kDeadMargin = 0.05;
// How far an ordinary level's finer measure may stand from its target: so that the levels of
// a stretch rise as planned and none of them stands in for a wall the hard level must top.
constexpr double kNormalReach = 0.08;
// A share this far above the median of the levels before it is a wall unless it has two moves
// more than theirs (below the series check's 0.3: that one also counts the easier levels after).
constexpr double kWallStep = 0.2;

bool Harder(const Candidate& c, const Candidate& before) {
    return c.moves >= before.moves && c.dead >= before.dead + kDeadMargin;
}
bool Easier(const Candidate& c, const Candidate& before, bool strictMoves) {
    return (strictMoves ? c.moves < before.moves : c.moves <= before.moves) && c.dead <= before.dead - kDeadMargin;
}

// With rhythmPlayouts, the rhythm reads a dead-end share of many more playouts: the few of a
// board's first measure, picked from many boards for being high or low, overstate the gap.
double FineDead(const SeriesPlan& plan, Candidate& c, int lv) {
    if (c.fineDead < 0)
        c.fineDead = PlayoutMeasure(c.level, plan.rule, plan.rhythmPlayouts, MixSeed(plan.seed ^ 0x7a11, static_cast<std::uint64_t>(lv)))
                         .DeadEndShare();
    return c.fineDead;
}

}  // namespace

PlanResult MakeSeries(const SeriesPlan& plan, const std::vector<int>& palette, unsigned jobs, Refusals& refusals,
                      const std::function<void()>& levelDone) {
    PlanResult result;
    auto targets = Targets(plan);
    for (const auto& t : targets)
        if (t.colours > static_cast<int>(palette.size()) || t.colours + t.empty > 12) {
            result.failures.push_back(fmt::format("level {}: {} colours and {} empty branches do not fit the board", t.lv,
                                                  t.colours, t.empty));
            return result;
        }
    std::vector<std::vector<Candidate>> dealt(targets.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < targets.size(); i = next++) {
            dealt[i] = Deals(plan, targets[i], palette);
            if (levelDone) levelDone();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs && j < targets.size(); ++j) threads.emplace_back(worker);
    worker();
    for (auto& th : threads) th.join();

    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].partial && std::none_of(dealt[i].begin(), dealt[i].end(), [](const Candidate& c) { return c.partial; })) {
            // No deal needed a partial move: an ordinary level takes the place, and says so.
            result.warnings.push_back(fmt::format("level {}: no deal needed a partial move; an ordinary level instead",
                                                  targets[i].lv));
            targets[i].partial = false;
            if (dealt[i].empty()) dealt[i] = Deals(plan, targets[i], palette);
        }
    std::vector<Candidate> chosen;
    std::size_t blockStart = 0;  // the last breather: a hard level stands above every level since
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        if (t.kind == Kind::Breather || t.firstOfColour) blockStart = i;
        bool early = t.lv <= plan.earlyLevels;
        auto refused = [&](const Candidate& c) {
            if (refusals.all.count(c.form)) return true;
            if (!early) return false;
            for (const auto& f : OneSwapForms(c.level))
                if (refusals.early.count(f)) return true;
            return false;
        };
        // The most moves and the highest dead-end share (as the rhythm reads it) of the levels
        // since the last breather: what a hard level must stand above.
        auto blockTop = [&] {
            std::pair<int, double> top{0, -1.0};
            for (std::size_t j = blockStart; j < i; ++j) {
                top.first = std::max(top.first, chosen[j].moves);
                top.second = std::max(top.second, plan.rhythmPlayouts > 0 ? FineDead(plan, chosen[j], static_cast<int>(j) + 1)
                                                                          : chosen[j].dead);
            }
            return top;
        };
        auto fineFits = [&](Candidate& c) {
            const int lv = t.lv;
            Candidate& before = chosen.back();
            const double dead = FineDead(plan, c, lv);
            if (plan.deadFloorFrom > 0 && lv >= plan.deadFloorFrom && dead < plan.deadFloor) return false;
            // An ordinary level stays within reach of its target: no wall the hard level must top.
            if (t.kind == Kind::Normal && lv >= plan.rhythmFrom && dead > t.dead + kNormalReach) return false;
            // No wall: a share far above the levels just before needs the moves to show for it.
            if (lv >= plan.rhythmFrom && chosen.size() >= 3) {
                std::vector<double> shares;
                std::vector<int> counts;
                for (std::size_t j = chosen.size() >= 5 ? chosen.size() - 5 : 0; j < chosen.size(); ++j) {
                    shares.push_back(FineDead(plan, chosen[j], static_cast<int>(j) + 1));
                    counts.push_back(chosen[j].moves);
                }
                std::sort(shares.begin(), shares.end());
                std::sort(counts.begin(), counts.end());
                if (dead > shares[shares.size() / 2] + kWallStep && c.moves < counts[counts.size() / 2] + 2) return false;
            }
            if (t.firstOfColour || t.kind == Kind::Breather)
                return c.moves < before.moves && dead <= FineDead(plan, before, lv - 1) - kDeadMargin;
            if (t.kind != Kind::Hard) return true;
            const auto [topMoves, topDead] = blockTop();
            return c.moves >= topMoves && dead >= topDead + kDeadMargin;
        };
        auto fits = [&](Candidate& c) {
            if (chosen.empty()) return true;
            if (plan.rhythmPlayouts > 0) return fineFits(c);
            const Candidate& before = chosen.back();
            if (t.firstOfColour) return Easier(c, before, true);
            if (t.kind == Kind::Breather) return Easier(c, before, false);
            if (t.kind == Kind::Hard) return Harder(c, before);
            return true;
        };
        // The first kept board from `from` on that repeats no level and stands in its rhythm.
        auto firstFitting = [&](std::size_t from) -> const Candidate* {
            for (std::size_t k = from; k < dealt[i].size(); ++k)
                if (!refused(dealt[i][k]) && fits(dealt[i][k])) return &dealt[i][k];
            return nullptr;
        };
        const Candidate* pick = nullptr;
        for (int round = 1; round <= 4; ++round) {
            if ((pick = firstFitting(0))) break;
            // Small boards are often one swap from an earlier level: deal more. A board that is
            // only out of rhythm is worth more deals for the first `rhythmRounds` rounds.
            const bool anyFree = std::any_of(dealt[i].begin(), dealt[i].end(), [&](const Candidate& c) { return !refused(c); });
            if (anyFree && round > plan.rhythmRounds) break;
            auto more = MoreDeals(plan, t, palette, round, jobs);
            dealt[i].insert(dealt[i].end(), more.begin(), more.end());
        }
        if (!pick && t.kind == Kind::Hard && plan.rhythmWalk > 0 && !chosen.empty()) {
            // Its boards are all too easy for its block: walk toward more moves and dead ends
            // than any level since the last breather, so that whatever the walk keeps (within
            // the tolerances) stands above them.
            const auto [topMoves, topDead] = blockTop();
            Target above = t;
            above.moves = std::max(above.moves, topMoves) + plan.tolerance;
            above.dead = std::min(1.0, std::max(above.dead, topDead) + kDeadMargin + plan.deadTolerance);
            for (int round = 1; round <= kRhythmWalkRounds && !pick; ++round) {
                const std::size_t from = dealt[i].size();
                auto more = RhythmWalks(plan, above, palette, round, jobs);
                dealt[i].insert(dealt[i].end(), more.begin(), more.end());
                pick = firstFitting(from);
            }
        }
        if (!pick)
            for (const auto& c : dealt[i])
                if (!refused(c)) {
                    pick = &c;
                    result.warnings.push_back(fmt::format("level {}: no kept deal stands in its rhythm ({} moves, dead-end "
                                                          "share {:.2f})",
                                                          t.lv, c.moves, c.dead));
                    break;
                }
        if (!pick) {
            result.failures.push_back(fmt::format("level {}: no deal of {} colours and {} empty branches met its targets "
                                                  "({} moves, dead-end share {:.2f}{}{}) without repeating a level",
                                                  t.lv, t.colours, t.empty, t.moves, t.dead,
                                                  t.partial ? ", a partial move" : "", plan.lockMatters ? ", the lock" : ""));
            chosen.push_back({});
            continue;
        }
        refusals.all.insert(pick->form);
        if (early) refusals.early.insert(pick->form);
        chosen.push_back(*pick);
        result.levels.push_back(pick->level);
    }
    return result;
}

PlanResult ReadMadeSeries(const SeriesPlan& plan, const std::string& path, Refusals& refusals) {
    PlanResult result;
    SeriesFile file;
    try {
        file = LoadSeriesFile(path);
    } catch (const std::exception& e) {
        result.warnings.push_back(fmt::format("{}; its levels are not checked for duplicates", e.what()));
        return result;
    }
    for (const auto& row : file.rows) {
        Form f = CanonicalForm(row.Data());
        refusals.all.insert(f);
        if (row.Lv <= plan.earlyLevels) refusals.early.insert(f);
        result.levels.push_back(row.Data());
    }
    return result;
}

}  // namespace roost_levels
