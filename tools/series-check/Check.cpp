/*
 * Measures every level of the given series on worker threads, prints a table for each series,
 * judges the rules and returns results and verdicts together. CheckSeries is the entry: it fills
 * one LevelResult per level through Measure, and only after all threads are joined do the judging
 * functions read them. Each of these prints its details at once and adds verdicts to one shared
 * Judge, whose order is the order of the summary. ReadOurReport parses a report into lengths like
 * those JudgeAgreement compares with. Levels that are invalid or not solved stay in the results
 * but are left out of the shape rules.
 */
#include "Check.hpp"

#include "Canonical.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <thread>

namespace seriescheck {
namespace {

using Verdict = RuleResult::Verdict;

std::string Fixed(double value, int digits = 2) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

std::string Name(const SeriesResult& series, int number) { return series.name + " " + std::to_string(number); }

// What was measured on one level, filled on a worker thread.
void Measure(const Level& level, Rule rule, int seriesTag, const Options& options, LevelResult& result) {
    result.number = level.number;
    result.valid = level.problems.empty();
    result.branches = static_cast<int>(level.branches.size());
    std::set<int> colours;
    for (const auto& branch : level.branches) {
        if (branch.empty()) ++result.empty;
        colours.insert(branch.begin(), branch.end());
    }
    result.colours = static_cast<int>(colours.size());
    // An invalid level keeps its counts only: board, search, playouts and form are skipped and
    // keep their initial values, which is why the judges test valid first.
    if (!result.valid) return;
    const Board board = BoardOf(level);
    for (int i = 0; i < board.count; ++i)
        if (SolvedBranch(board.branch[i])) result.solvedAtStart = true;
    result.search = ShortestSolution(board, rule, options.maxStates, true);
    // The same board under the classic rule, for LockMatters to compare with; on a classic series
    // the field is not set here.
    if (rule == Rule::Challenge) result.classic = ShortestSolution(board, Rule::Classic, options.maxStates, false);
    // The seed comes from the run's seed, the series and the level number, not from the thread or
    // the order of work, so the number of threads does not change it.
    const std::uint64_t seed = MixSeed(MixSeed(options.seed, seriesTag), static_cast<std::uint64_t>(level.number));
    result.playouts = RandomPlayouts(board, rule, options.playouts, seed, options.playoutMoves);
    // This throws on a very symmetric board; CheckSeries catches it and gives up the whole check
    // after the other levels are done.
    result.form = CanonicalForm(level.branches);
}

std::string MovesText(const LevelResult& level) {
    if (!level.valid) return "invalid";
    switch (level.search.outcome) {
    case Search::Outcome::Solved: return std::to_string(level.search.moves);
    case Search::Outcome::Unsolvable: return "unsolvable";
    default: return "undecided";
    }
}

std::string SearchText(const Search& search) {
    switch (search.outcome) {
    case Search::Outcome::Solved: return std::to_string(search.moves);
    case Search::Outcome::Unsolvable: return "none";
    default: return "?";
    }
}

bool Solved(const LevelResult& level) { return level.valid && level.search.outcome == Search::Outcome::Solved; }

struct Stage {
    int colours = 0;
    int first = 0, last = 0;  // level numbers
    // Sums while StagesOf walks the levels, means once it has divided by count.
    double meanDead = 0, meanMoves = 0;
    int count = 0;
};

// A stage is a run of consecutive levels with the same number of colours.
std::vector<Stage> StagesOf(const SeriesResult& series) {
    std::vector<Stage> stages;
    for (const auto& level : series.levels) {
        // A level left out here does not end the run: with colour counts 5, 5, 6 (not solved), 5
        // there is one stage of three levels. A colour count that comes back after another one
        // opens a new stage.
        if (!Solved(level)) continue;
        if (stages.empty() || stages.back().colours != level.colours) stages.push_back({level.colours, level.number});
        Stage& stage = stages.back();
        stage.last = level.number;
        stage.meanDead += level.playouts.DeadShare();
        stage.meanMoves += level.search.moves;
        ++stage.count;
    }
    // count is at least 1, since a stage is added only together with its first level.
    for (auto& stage : stages) {
        stage.meanDead /= stage.count;
        stage.meanMoves /= stage.count;
    }
    return stages;
}

// Average ranks (1 = least), ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    // Each pass takes one run of equal values, i to j. For 3, 1, 3 the order is 1, 0, 2: the value
    // 1 gets rank 1, and the run at places 1 to 2 gets (1+2)/2+1 = 2.5, so the ranks are 2.5, 1,
    // 2.5.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        const double rank = (static_cast<double>(i + j) / 2.0) + 1.0;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
        i = j + 1;
    }
    return ranks;
}

void PrintLevels(const SeriesResult& series, std::ostream& out) {
    const bool challenge = series.series.rule == Rule::Challenge;
    out << "\n" << series.name << ": " << series.series.path << ", " << series.levels.size() << " levels, rule "
        << RuleName(series.series.rule) << "\n";
    out << " level colours branches empty      moves  classic  lock  partial  dead-end   won  tool    states\n";
    for (const auto& level : series.levels) {
        // The tool column: - without a report, missing when the report lacks the level, ~ when it
        // lists the level without a plain number.
        std::string ours = "-";
        if (series.ours) {
            const auto it = series.ours->moves.find(level.number);
            ours = it == series.ours->moves.end() ? "missing" : it->second ? std::to_string(*it->second) : "~";
        }
        out << std::setw(6) << level.number << std::setw(8) << level.colours << std::setw(9) << level.branches
            << std::setw(6) << level.empty << std::setw(11) << MovesText(level) << std::setw(9)
            << (challenge && level.classic ? SearchText(*level.classic) : "-") << std::setw(6)
            << (challenge && Solved(level) ? (level.LockMatters() ? "yes" : "no") : "-") << std::setw(9)
            << (Solved(level) ? (level.search.partialNeeded ? "needed" : "-") : "-") << std::setw(10)
            << (level.valid ? Fixed(level.playouts.DeadShare()) : "-") << std::setw(6)
            << (level.valid ? Fixed(level.playouts.WinShare()) : "-") << std::setw(6) << ours << std::setw(10)
            << level.search.states << "\n";
    }
}

// Filled by the calling thread alone, after the workers are joined, so it needs no lock.
struct Judge {
    std::vector<RuleResult> rules;
    void Add(Verdict verdict, std::string rule, std::string detail) {
        rules.push_back({verdict, std::move(rule), std::move(detail)});
    }
};

// Cuts a long list but tells its full length: 14 items with limit 12 give twelve items and then
// ... (14 in all).
std::string Join(const std::vector<std::string>& items, std::size_t limit = 12) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > limit) text += ", ... (" + std::to_string(items.size()) + " in all)";
    return text;
}

void JudgeValidity(const std::vector<SeriesResult>& all, const Options& options, Judge& judge, std::ostream& out) {
    // Faults come from three places: the series as a whole, a declared rule that differs from the
    // one checked, and the single rows. Rows are counted from 1 by position, not by the level's
    // own number.
    std::vector<std::string> faults;
    std::size_t levels = 0;
    for (const auto& series : all) {
        for (const auto& problem : series.series.problems) faults.push_back(series.series.path + ": " + problem);
        if (series.series.declaredRule && *series.series.declaredRule != series.series.rule)
            faults.push_back(series.series.path + " names the rule " + RuleName(*series.series.declaredRule) +
                             " but is checked as " + series.name);
        for (std::size_t i = 0; i < series.series.levels.size(); ++i) {
            ++levels;
            for (const auto& problem : series.series.levels[i].problems)
                faults.push_back(series.name + " row " + std::to_string(i + 1) + ": " + problem);
        }
    }
    for (const auto& fault : faults) out << "  invalid: " << fault << "\n";
    judge.Add(faults.empty() ? Verdict::Pass : Verdict::Fail, "every level valid (four of each colour, sizes, numbering)",
              faults.empty() ? std::to_string(levels) + " levels" : Join(faults, 5));

    std::vector<std::string> counts;
    bool enough = true;
    for (const auto& series : all) {
        const int need = series.series.rule == Rule::Classic ? options.minClassic : options.minChallenge;
        enough = enough && static_cast<int>(series.levels.size()) >= need;
        counts.push_back(series.name + " " + std::to_string(series.levels.size()) + " (at least " +
                         std::to_string(need) + ")");
    }
    judge.Add(enough ? Verdict::Pass : Verdict::Fail, "series long enough", Join(counts));

    std::vector<std::string> unsolved, solvedAtStart;
    for (const auto& series : all)
        for (const auto& level : series.levels) {
            // Undecided fails this rule as unsolvable does, because neither proves a solution;
            // invalid levels were already judged above.
            if (level.valid && !Solved(level)) unsolved.push_back(Name(series, level.number) + " " + MovesText(level));
            if (level.solvedAtStart) solvedAtStart.push_back(Name(series, level.number));
        }
    judge.Add(unsolved.empty() ? Verdict::Pass : Verdict::Fail, "every level solvable under its series' rule (exact)",
              unsolved.empty() ? "yes" : Join(unsolved));
    if (!solvedAtStart.empty()) out << "  note: a branch starts solved in " << Join(solvedAtStart) << "\n";
}

void JudgeAgreement(const std::vector<SeriesResult>& all, Judge& judge, std::ostream& out) {
    for (const auto& series : all) {
        const std::string rule = series.name + ": shortest lengths agree with the level tool's report";
        if (!series.ours) {
            judge.Add(Verdict::NotChecked, rule, "no report given");
            continue;
        }
        std::vector<std::string> differences;
        int compared = 0;
        for (const auto& level : series.levels) {
            // Without a length of its own the checker has nothing to compare; JudgeValidity has
            // failed such a level already.
            if (!Solved(level)) continue;
            const auto it = series.ours->moves.find(level.number);
            // Compared as text, so that missing and unproven differ from any number and count as
            // disagreements.
            const std::string ours =
                it == series.ours->moves.end() ? "missing" : it->second ? std::to_string(*it->second) : "unproven";
            ++compared;
            if (ours != std::to_string(level.search.moves)) {
                differences.push_back(Name(series, level.number) + ": checker " + std::to_string(level.search.moves) +
                                      ", tool " + ours);
                out << "  disagreement: " << differences.back() << "\n";
            }
        }
        judge.Add(differences.empty() ? Verdict::Pass : Verdict::Fail, rule,
                  differences.empty() ? std::to_string(compared) + " levels equal" : Join(differences));
    }
}

void JudgeDuplicates(const std::vector<SeriesResult>& all, const Options& options, Judge& judge, std::ostream& out) {
    // One map for all series, so a classic level and a challenge level with the same form meet in
    // one group.
    std::map<std::string, std::vector<std::string>> byForm;
    for (const auto& series : all)
        for (const auto& level : series.levels)
            if (level.valid) byForm[level.form].push_back(Name(series, level.number));
    std::vector<std::string> groups;
    for (const auto& [form, names] : byForm)
        if (names.size() > 1) {
            std::string group;
            for (const auto& name : names) group += (group.empty() ? "" : " = ") + name;
            groups.push_back(group);
            out << "  duplicate: " << group << "   [" << form << "]\n";
        }
    judge.Add(groups.empty() ? Verdict::Pass : Verdict::Fail,
              "no duplicate within or across the series (branch order and colour names ignored)",
              groups.empty() ? "none" : Join(groups));

    // The first levels of every series, by form; then each one's one-swap neighbours looked up.
    std::map<std::string, std::vector<std::string>> early;
    std::vector<std::pair<std::string, const Level*>> earlyBoards;
    std::map<std::string, std::string> formOf;
    for (const auto& series : all)
        for (std::size_t i = 0; i < series.levels.size() && static_cast<int>(i) < options.earlyLevels; ++i) {
            if (!series.levels[i].valid) continue;
            const std::string name = Name(series, series.levels[i].number);
            early[series.levels[i].form].push_back(name);
            formOf[name] = series.levels[i].form;
            earlyBoards.emplace_back(name, &series.series.levels[i]);
        }
    // If one swap leads from A to B, one leads back, so the pair is found from both sides. Putting
    // the smaller name first makes both texts equal, and the set keeps one.
    std::set<std::string> pairs;
    for (const auto& [name, level] : earlyBoards) {
        for (const auto& swapped : OneSwapAway(level->branches)) {
            // Going through the form also finds neighbours whose branches stand in another order
            // or whose colours are renamed. Each swap costs a whole canonical search, and the
            // number of swaps grows with the square of the number of birds.
            const auto it = early.find(CanonicalForm(swapped));
            if (it == early.end()) continue;
            for (const auto& other : it->second) {
                // This also keeps a level from being paired with itself when a swap gives its own
                // form back.
                if (formOf[other] == formOf[name]) continue;  // the same board: a duplicate, told above
                pairs.insert(std::min(name, other) + " ~ " + std::max(name, other));
            }
        }
    }
    for (const auto& pair : pairs) out << "  near-duplicate (one swap): " << pair << "\n";
    judge.Add(pairs.empty() ? Verdict::Pass : Verdict::Fail,
              "no near-duplicate (one swap of two birds) among the first " + std::to_string(options.earlyLevels) +
                  " levels of each series",
              pairs.empty() ? "none" : Join(std::vector<std::string>(pairs.begin(), pairs.end())));
}

void JudgeShape(const SeriesResult& series, const Options& options, Judge& judge, std::ostream& out) {
    // Only solved levels, in series order. The level before or after therefore means the nearest
    // solved one, not always the next number.
    std::vector<const LevelResult*> levels;
    for (const auto& level : series.levels)
        if (Solved(level)) levels.push_back(&level);
    // The means and stages.back() need at least one level; a series without a solved one adds none
    // of the rules below.
    if (levels.empty()) return;

    // Stage means and their steps.
    const auto stages = StagesOf(series);
    out << "\n" << series.name << " stages (runs of one colour count): mean dead-end share, mean moves\n";
    double largest = 0;
    std::string largestAt = "none";
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto& stage = stages[i];
        out << "  " << std::setw(2) << stage.colours << " colours, levels " << std::setw(3) << stage.first << "-"
            << std::setw(3) << stage.last << ": " << Fixed(stage.meanDead) << "  " << Fixed(stage.meanMoves, 1);
        if (i > 0) {
            const double step = stage.meanDead - stages[i - 1].meanDead;
            out << "   step " << (step >= 0 ? "+" : "") << Fixed(step);
            // The size of the step counts, so a sharp fall breaks the rule as a sharp rise does.
            if (std::abs(step) > largest) {
                largest = std::abs(step);
                largestAt = std::to_string(stages[i - 1].colours) + " -> " + std::to_string(stage.colours) +
                            " colours (" + Fixed(stages[i - 1].meanDead) + " -> " + Fixed(stage.meanDead) + ")";
            }
        }
        out << "\n";
    }
    // The small margin takes up rounding: 0.4 - 0.3 comes out a little above 0.1 in doubles and
    // still passes a limit of 0.1.
    judge.Add(largest <= options.maxStageStep + 1e-9 ? Verdict::Pass : Verdict::Fail,
              series.name + ": no step of the stage means of the dead-end share above " + Fixed(options.maxStageStep),
              "largest " + Fixed(largest) + " at " + largestAt);

    // Blocks of ten: the step between neighbouring blocks' means, for a finer look (not a rule).
    out << series.name << " blocks of " << options.block << " levels: mean dead-end share\n  ";
    double blockLargest = 0;
    // -1 stands for no block yet, so the first block is compared with nothing.
    double previous = -1;
    std::string blockLargestAt = "none";
    // Blocks are cut from the solved levels, not by level number. 25 levels in blocks of 10 give
    // 10, 10 and 5, and the last mean is divided by 5. options.block must be above 0, or begin
    // would not move on.
    for (std::size_t begin = 0; begin < levels.size(); begin += options.block) {
        const std::size_t end = std::min(levels.size(), begin + options.block);
        double mean = 0;
        for (std::size_t i = begin; i < end; ++i) mean += levels[i]->playouts.DeadShare();
        mean /= static_cast<double>(end - begin);
        out << Fixed(mean) << (end == levels.size() ? "\n" : " ");
        if (previous >= 0 && std::abs(mean - previous) > blockLargest) {
            blockLargest = std::abs(mean - previous);
            blockLargestAt = "levels " + std::to_string(levels[begin]->number) + "-" +
                             std::to_string(levels[end - 1]->number);
        }
        previous = mean;
    }
    out << "  largest step between neighbouring blocks: " << Fixed(blockLargest) << " (at " << blockLargestAt << ")\n";

    // The first level of every new colour count.
    std::vector<std::string> harder, firsts;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const auto& level = *levels[i];
        const auto& before = *levels[i - 1];
        if (level.colours == before.colours) continue;
        const double dead = level.playouts.DeadShare(), deadBefore = before.playouts.DeadShare();
        const bool fewer = level.search.moves < before.search.moves;
        // A share of 0 cannot be undercut, so 0 after 0 passes; otherwise the share has to be
        // strictly lower.
        const bool lower = dead < deadBefore || (dead == 0 && deadBefore == 0);
        const std::string text = Name(series, level.number) + " (" + std::to_string(level.colours) + " colours): " +
                                 std::to_string(level.search.moves) + " moves / " + Fixed(dead) + " against " +
                                 std::to_string(before.search.moves) + " / " + Fixed(deadBefore);
        firsts.push_back(text);
        if (!(fewer && lower)) harder.push_back(text);
    }
    out << series.name << " first levels of a new colour count:\n";
    for (const auto& text : firsts) out << "  " << text << "\n";
    judge.Add(harder.empty() ? Verdict::Pass : Verdict::Fail,
              series.name + ": every first level of a new colour count has fewer moves and a lower dead-end share "
                            "than the level before it",
              harder.empty() ? std::to_string(firsts.size()) + " levels" : Join(harder, 6));

    // Hard levels and breathers: in each block the hard level is the one ranking highest on moves
    // and dead-end share together; the level after it must be easier in both.
    std::vector<std::string> missing;
    out << series.name << " hard level of each block of " << options.block
        << " (highest rank sum of moves and dead-end share) and the level after it:\n";
    int hardCount = 0;
    for (std::size_t begin = 0; begin < levels.size(); begin += options.block) {
        const std::size_t end = std::min(levels.size(), begin + options.block);
        std::vector<double> moves, dead;
        for (std::size_t i = begin; i < end; ++i) {
            moves.push_back(levels[i]->search.moves);
            dead.push_back(levels[i]->playouts.DeadShare());
        }
        // Ranks put moves and shares on one scale, so neither outweighs the other by its size.
        // They are taken within the block only.
        const auto moveRanks = Ranks(moves), deadRanks = Ranks(dead);
        std::size_t hard = 0;
        for (std::size_t i = 1; i < moves.size(); ++i) {
            const double score = moveRanks[i] + deadRanks[i], best = moveRanks[hard] + deadRanks[hard];
            // Ranks are whole or half numbers, so comparing sums with == is exact. Moves 10, 12,
            // 15 with shares 0.2, 0.5, 0.3 give sums 2, 5, 5, and the higher share decides for the
            // second level. A full tie keeps the earlier level.
            if (score > best || (score == best && (dead[i] > dead[hard] || (dead[i] == dead[hard] && moves[i] > moves[hard]))))
                hard = i;
        }
        const std::size_t at = begin + hard;
        // Nothing follows the very last level, so it neither fails the rule nor counts in
        // hardCount. Otherwise the level after may belong to the next block.
        if (at + 1 >= levels.size()) {
            out << "  " << Name(series, levels[at]->number) << ": last level, no breather to look at\n";
            continue;
        }
        ++hardCount;
        const auto& h = *levels[at];
        const auto& next = *levels[at + 1];
        // Both have to fall strictly; unlike at a new colour count, 0 against 0 does not pass.
        const bool easier = next.search.moves < h.search.moves && next.playouts.DeadShare() < h.playouts.DeadShare();
        std::string standsOut = "";
        if (at > 0) {
            const auto& before = *levels[at - 1];
            standsOut = (h.search.moves > before.search.moves && h.playouts.DeadShare() > before.playouts.DeadShare())
                            ? ", above the level before in both"
                            : ", not above the level before in both";
        }
        const std::string text = Name(series, h.number) + " " + std::to_string(h.search.moves) + " / " +
                                 Fixed(h.playouts.DeadShare()) + " -> " + std::to_string(next.number) + " " +
                                 std::to_string(next.search.moves) + " / " + Fixed(next.playouts.DeadShare());
        out << "  " << text << (easier ? "  breather" : "  NOT easier") << standsOut << "\n";
        if (!easier) missing.push_back(text);
    }
    judge.Add(missing.empty() ? Verdict::Pass : Verdict::Fail,
              series.name + ": the hard level of every block of " + std::to_string(options.block) +
                  " is followed by a breather (fewer moves and a lower dead-end share)",
              missing.empty() ? std::to_string(hardCount) + " hard levels" : Join(missing, 6));

    // Partial moves needed in every shortest solution.
    std::vector<std::string> partial;
    bool fromMiddle = false;
    // Taken from the number of all levels, solved or not, and compared with level numbers: with 40
    // levels it is 20, so a level from 21 on is needed.
    const int middle = static_cast<int>(series.levels.size() + 1) / 2;
    for (const auto* level : levels)
        if (level->search.partialNeeded) {
            partial.push_back(std::to_string(level->number));
            fromMiddle = fromMiddle || level->number > middle;
        }
    out << series.name << " levels needing a partial move in every shortest solution: "
        << (partial.empty() ? "none" : Join(partial, 100)) << "\n";
    judge.Add(fromMiddle ? Verdict::Pass : Verdict::Fail,
              series.name + ": some level from the middle on needs a partial move in every shortest solution",
              partial.empty() ? "none" : "levels " + Join(partial));

    if (series.series.rule == Rule::Challenge) {
        std::vector<std::string> plain;
        for (const auto* level : levels)
            if (!level->LockMatters())
                plain.push_back(std::to_string(level->number) + " (" + std::to_string(level->search.moves) + " both)");
        judge.Add(plain.empty() ? Verdict::Pass : Verdict::Fail,
                  "challenge: the lock matters on every level (shortest longer than under the classic rule, or no "
                  "classic solution)",
                  plain.empty() ? std::to_string(levels.size()) + " levels"
                                : std::to_string(plain.size()) + " levels where it does not: " + Join(plain));
        // The last stage must reach or exceed every other in both means, so equal stages pass and
        // a single stage does too. Testing i + 1 < size() also skips the loop on an empty list,
        // where size() - 1 would wrap round.
        bool hardestLast = !stages.empty();
        for (std::size_t i = 0; i + 1 < stages.size(); ++i)
            hardestLast = hardestLast && stages[i].meanDead <= stages.back().meanDead &&
                          stages[i].meanMoves <= stages.back().meanMoves;
        judge.Add(hardestLast ? Verdict::Pass : Verdict::Fail,
                  "challenge: ends on its hardest stage (highest mean moves and dead-end share)",
                  stages.empty() ? "no stages"
                                 : "last stage " + Fixed(stages.back().meanMoves, 1) + " moves / " +
                                       Fixed(stages.back().meanDead));
    }
}

}  // namespace

// False unless both sides are proven: an undecided classic search says nothing about the lock. 15
// moves against 14 classic ones is true, 14 against 14 is false, and a solved board with no
// classic solution is true.
bool LevelResult::LockMatters() const {
    if (!classic || search.outcome != Search::Outcome::Solved) return false;
    if (classic->outcome == Search::Outcome::Unsolvable) return true;
    return classic->outcome == Search::Outcome::Solved && search.moves > classic->moves;
}

// Only Fail counts against it, so NotChecked rules and an empty list pass.
bool Outcome::AllPass() const {
    return std::none_of(rules.begin(), rules.end(), [](const RuleResult& r) { return r.verdict == Verdict::Fail; });
}

OurLengths ReadOurReport(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ReadError(path + ": cannot be read");
    OurLengths lengths;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;) tokens.push_back(token);
        // Picks the table rows out of the report: at least five fields, the first all digits.
        // Other lines drop out without an error.
        if (tokens.size() < 5 || tokens[0].find_first_not_of("0123456789") != std::string::npos) continue;
        const int level = std::stoi(tokens[0]);
        // The fifth field: a row 12 5 7 2 31 stores 31 for level 12, while ~31 stores an empty
        // value, so that the level counts as unproven and not as missing. If a level appears
        // twice, the later row wins.
        const std::string& moves = tokens[4];
        if (!moves.empty() && moves.find_first_not_of("0123456789") == std::string::npos)
            lengths.moves[level] = std::stoi(moves);
        else
            lengths.moves[level] = std::nullopt;  // "~n" (not proven) or no solution
    }
    if (lengths.moves.empty()) throw ReadError(path + ": no level lines (the level tool's report table)");
    return lengths;
}

Outcome CheckSeries(std::vector<SeriesResult> series, const Options& options, std::ostream& out) {
    struct Job {
        std::size_t series, level;
        int weight;
    };
    std::vector<Job> jobs;
    for (std::size_t s = 0; s < series.size(); ++s) {
        series[s].name = RuleName(series[s].series.rule);
        // All slots exist before the first thread starts. Each worker then writes only the slot of
        // its own job, and neither vector grows meanwhile, so the slots need no lock.
        series[s].levels.resize(series[s].series.levels.size());
        for (std::size_t l = 0; l < series[s].series.levels.size(); ++l) {
            const auto& level = series[s].series.levels[l];
            int birds = 0;
            for (const auto& branch : level.branches) birds += static_cast<int>(branch.size());
            // Birds weigh first and branches settle ties: 40 birds on 12 branches weigh 652, on 14
            // branches 654, and 41 birds on 12 branches 668.
            jobs.push_back({s, l, birds * 16 + static_cast<int>(level.branches.size())});
        }
    }
    // The biggest boards first, so that no thread is left with one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // Written by the one thread that turns failed from false to true, and read only after the
    // joins, so it needs no lock of its own.
    std::string failure;
    auto work = [&] {
        // fetch_add gives each index to one thread. A thread stops at the first index past the
        // end, so next finishes above jobs.size().
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            const Job& job = jobs[i];
            auto& s = series[job.series];
            // An exception that left a thread's function would end the program, so it is kept as
            // text and thrown again on the calling thread. The other levels are still measured,
            // and only the first failure is told.
            try {
                Measure(s.series.levels[job.level], s.series.rule, s.series.rule == Rule::Classic ? 1 : 2, options,
                        s.levels[job.level]);
            } catch (const std::exception& error) {
                if (!failed.exchange(true)) failure = Name(s, s.series.levels[job.level].number) + ": " + error.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too: 4 jobs make 3 threads, and 0 or
    // less leaves the calling thread alone.
    for (int t = 1; t < std::max(1, options.jobs); ++t) threads.emplace_back(work);
    work();
    for (auto& thread : threads) thread.join();
    // Tested after the joins, when failure is complete; no table or verdict is printed for a run
    // that failed.
    if (failed) throw std::runtime_error(failure);

    for (const auto& s : series) PrintLevels(s, out);

    Judge judge;
    out << "\nfindings\n";
    JudgeValidity(series, options, judge, out);
    JudgeAgreement(series, judge, out);
    JudgeDuplicates(series, options, judge, out);
    for (const auto& s : series) JudgeShape(s, options, judge, out);

    out << "\nsummary\n";
    // Counts only Fail, as AllPass does, while the total in the last line includes rules marked
    // n/a.
    int failures = 0;
    for (const auto& rule : judge.rules) {
        const char* mark = rule.verdict == Verdict::Pass ? "PASS" : rule.verdict == Verdict::Fail ? "FAIL" : "n/a ";
        if (rule.verdict == Verdict::Fail) ++failures;
        out << "  " << mark << "  " << rule.rule << ": " << rule.detail << "\n";
    }
    out << "verdict: " << (failures ? "FAIL (" + std::to_string(failures) + " of " +
                                          std::to_string(judge.rules.size()) + " rules fail)"
                                    : "PASS (every rule holds)")
        << "\n";
    return {std::move(series), std::move(judge.rules)};
}

}  // namespace seriescheck
