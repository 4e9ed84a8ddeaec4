/*
 * Measures the levels of the given series on several threads, then judges the results against a
 * list of rules and prints tables, findings and a summary. CheckSeries drives it: it fills one
 * LevelResult per level through Measure, joins the threads, and only then lets the Judge...
 * functions read those results on the calling thread. They add their verdicts to one shared Judge,
 * whose order becomes the order of the summary. FindStretches, FindWalls and RiseCorrelation work
 * on plain lists of moves and shares; JudgeShape builds those lists from the solved levels and
 * maps the places they return back to level numbers.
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

// The text is also a key in JudgeDuplicates (formOf), which relies on no two levels sharing both
// series name and number.
std::string Name(const SeriesResult& series, int number) { return series.name + " " + std::to_string(number); }

// What was measured on one level, filled on a worker thread.
void Measure(const Level& level, Rule rule, int seriesTag, const Options& options, LevelResult& result) {
    result.number = level.number;
    result.valid = level.problems.empty();
    result.branches = static_cast<int>(level.branches.size());
    // Sizes and colours are counted before the validity check, so that the table can show them for
    // an invalid level too.
    std::set<int> colours;
    for (const auto& branch : level.branches) {
        if (branch.empty()) ++result.empty;
        colours.insert(branch.begin(), branch.end());
    }
    result.colours = static_cast<int>(colours.size());
    // An invalid level keeps the defaults of every field below. Readers therefore have to test
    // valid (or Solved) before they use search, playouts or form.
    if (!result.valid) return;
    const Board board = BoardOf(level);
    for (int i = 0; i < board.count; ++i)
        if (SolvedBranch(board.branch[i])) result.solvedAtStart = true;
    result.search = ShortestSolution(board, rule, options.maxStates, true);
    // The second search, under the classic rule, gives LockMatters something to compare with. In a
    // classic series the field stays empty.
    if (rule == Rule::Challenge) result.classic = ShortestSolution(board, Rule::Classic, options.maxStates, false);
    // The seed depends on the run's seed, the series tag and the level number, not on the thread
    // or the order in which the jobs are taken, so the number of threads does not change it.
    const std::uint64_t seed = MixSeed(MixSeed(options.seed, seriesTag), static_cast<std::uint64_t>(level.number));
    // Exact shares are taken when exactBoards is not zero and ExactPlayouts returns a value;
    // otherwise random playouts stand in. The seed matters to the random ones alone.
    if (auto exact = options.exactBoards ? ExactPlayouts(board, rule, options.playoutMoves, options.exactBoards) : std::nullopt)
        result.playouts = *exact;
    else result.playouts = RandomPlayouts(board, rule, options.playouts, seed, options.playoutMoves);
    // May throw on a very symmetric board. The worker in CheckSeries catches that, and the whole
    // run then ends with an error naming the level.
    result.form = CanonicalForm(level.branches);
}

// Gives the table and the list of unsolved levels their wording. Validity is tested first because
// an invalid level was never searched and its outcome means nothing.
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

// The gate for nearly all judging of shape: invalid, unsolvable and undecided levels drop out
// here, so code behind it can use search.moves and the playouts.
bool Solved(const LevelResult& level) { return level.valid && level.search.outcome == Search::Outcome::Solved; }

// While StagesOf is collecting, the two means hold plain sums; they become means in its last loop.
struct Stage {
    int colours = 0;
    int first = 0, last = 0;  // level numbers
    double meanDead = 0, meanMoves = 0;
    int count = 0;
};

// A stage is a run of consecutive levels with the same number of colours.
std::vector<Stage> StagesOf(const SeriesResult& series) {
    std::vector<Stage> stages;
    for (const auto& level : series.levels) {
        // A level that is not solved is passed over and does not end a run: 5 colours, an unsolved
        // level, 5 colours is one stage with a count of 2.
        if (!Solved(level)) continue;
        // Only the latest stage is compared, so a colour count that returns later opens a new
        // stage: 5, 6, 5 colours give three stages. The fields not named in the braces start at
        // zero.
        if (stages.empty() || stages.back().colours != level.colours) stages.push_back({level.colours, level.number});
        Stage& stage = stages.back();
        stage.last = level.number;
        stage.meanDead += level.playouts.DeadShare();
        stage.meanMoves += level.search.moves;
        ++stage.count;
    }
    // Every stage was opened for a level that was then counted, so count is at least 1 here.
    for (auto& stage : stages) {
        stage.meanDead /= stage.count;
        stage.meanMoves /= stage.count;
    }
    return stages;
}

void PrintLevels(const SeriesResult& series, std::ostream& out) {
    const bool challenge = series.series.rule == Rule::Challenge;
    out << "\n" << series.name << ": " << series.series.path << ", " << series.levels.size() << " levels, rule "
        << RuleName(series.series.rule) << "\n";
    out << " level colours branches empty      moves  classic  lock  partial  dead-end   won  tool    states\n";
    for (const auto& level : series.levels) {
        std::string ours = "-";
        // The tool column has four forms: "-" without a report, "missing" when the report has no
        // line for the level, "~" when it has a line without a plain number of moves, and
        // otherwise that number.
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

// Collects the verdicts in the order they are added, which is the order the summary prints them
// in.
struct Judge {
    std::vector<RuleResult> rules;
    void Add(Verdict verdict, std::string rule, std::string detail) {
        rules.push_back({verdict, std::move(rule), std::move(detail)});
    }
};

// Cuts long lists but still tells their full size: 14 items with a limit of 12 give the first 12
// and then "... (14 in all)".
std::string Join(const std::vector<std::string>& items, std::size_t limit = 12) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > limit) text += ", ... (" + std::to_string(items.size()) + " in all)";
    return text;
}

void JudgeValidity(const std::vector<SeriesResult>& all, const Options& options, Judge& judge, std::ostream& out) {
    std::vector<std::string> faults;
    std::size_t levels = 0;
    for (const auto& series : all) {
        for (const auto& problem : series.series.problems) faults.push_back(series.series.path + ": " + problem);
        // A file that declares no rule is accepted; one that declares a different rule from the
        // one it is checked under is a fault, since every search would then follow the wrong rule.
        if (series.series.declaredRule && *series.series.declaredRule != series.series.rule)
            faults.push_back(series.series.path + " names the rule " + RuleName(*series.series.declaredRule) +
                             " but is checked as " + series.name);
        for (std::size_t i = 0; i < series.series.levels.size(); ++i) {
            ++levels;
            // Faults are placed by row, counted from 1, because the level's own number may be the
            // very thing that is wrong.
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
        // The length counts all rows of the series, invalid ones included; those fail the rule
        // above instead.
        enough = enough && static_cast<int>(series.levels.size()) >= need;
        counts.push_back(series.name + " " + std::to_string(series.levels.size()) + " (at least " +
                         std::to_string(need) + ")");
    }
    judge.Add(enough ? Verdict::Pass : Verdict::Fail, "series long enough", Join(counts));

    std::vector<std::string> unsolved, solvedAtStart;
    for (const auto& series : all)
        for (const auto& level : series.levels) {
            // Invalid levels were already reported, so they are not listed again. An undecided
            // level does count here: a search that stopped at its limit proves nothing, and the
            // rule asks for an exact answer.
            if (level.valid && !Solved(level)) unsolved.push_back(Name(series, level.number) + " " + MovesText(level));
            if (level.solvedAtStart) solvedAtStart.push_back(Name(series, level.number));
        }
    judge.Add(unsolved.empty() ? Verdict::Pass : Verdict::Fail, "every level solvable under its series' rule (exact)",
              unsolved.empty() ? "yes" : Join(unsolved));
    // This is a note and not a verdict; a branch that is solved from the start fails no rule.
    if (!solvedAtStart.empty()) out << "  note: a branch starts solved in " << Join(solvedAtStart) << "\n";
}

void JudgeAgreement(const std::vector<SeriesResult>& all, Judge& judge, std::ostream& out) {
    for (const auto& series : all) {
        const std::string rule = series.name + ": shortest lengths agree with the level tool's report";
        if (!series.ours) {
            // NotChecked keeps the rule visible in the summary without making the run fail.
            judge.Add(Verdict::NotChecked, rule, "no report given");
            continue;
        }
        std::vector<std::string> differences;
        int compared = 0;
        for (const auto& level : series.levels) {
            // Without a proven length of our own there is nothing to compare; such levels fail the
            // solvability rule already.
            if (!Solved(level)) continue;
            const auto it = series.ours->moves.find(level.number);
            const std::string ours =
                it == series.ours->moves.end() ? "missing" : it->second ? std::to_string(*it->second) : "unproven";
            ++compared;
            // The comparison is between texts, so "missing" and "unproven" differ from every
            // number and count as disagreements.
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
    // Levels with the same canonical form are the same board, so grouping by form finds duplicates
    // without comparing pairs. Invalid levels are kept out because their form was never filled,
    // and they would all land in one group.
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
    // The pointers lead into the caller's series, which is const and outlives this function.
    std::vector<std::pair<std::string, const Level*>> earlyBoards;
    std::map<std::string, std::string> formOf;
    // The limit applies to each series by itself, but all go into the same maps, so
    // near-duplicates between two series are found as well.
    for (const auto& series : all)
        for (std::size_t i = 0; i < series.levels.size() && static_cast<int>(i) < options.earlyLevels; ++i) {
            if (!series.levels[i].valid) continue;
            const std::string name = Name(series, series.levels[i].number);
            early[series.levels[i].form].push_back(name);
            formOf[name] = series.levels[i].form;
            // Result and level lists have the same length and order, so one index serves both; the
            // branches needed for swapping are in the level, the form in its result.
            earlyBoards.emplace_back(name, &series.series.levels[i]);
        }
    std::set<std::string> pairs;
    for (const auto& [name, level] : earlyBoards) {
        for (const auto& swapped : OneSwapAway(level->branches)) {
            // Looking up the form of the swapped board, and not the board itself, also finds a
            // neighbour whose branches stand in another order or whose colours have other names.
            const auto it = early.find(CanonicalForm(swapped));
            if (it == early.end()) continue;
            for (const auto& other : it->second) {
                if (formOf[other] == formOf[name]) continue;  // the same board: a duplicate, told above
                // A swap can be undone by a swap, so each pair turns up from both ends. Putting
                // the smaller name first makes both texts equal, and the set keeps one.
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
    // From here on, places are indexes into this list of solved levels and not level numbers.
    // Where an unsolved level was left out, its two neighbours count as adjacent.
    std::vector<const LevelResult*> levels;
    for (const auto& level : series.levels)
        if (Solved(level)) levels.push_back(&level);
    // With no solved level, none of the rules below is added for this series; the solvability or
    // validity rule has failed by then unless the series is empty.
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
        // The first stage has nothing before it. A series with a single stage therefore keeps a
        // largest step of 0 and passes.
        if (i > 0) {
            const double step = stage.meanDead - stages[i - 1].meanDead;
            out << "   step " << (step >= 0 ? "+" : "") << Fixed(step);
            if (std::abs(step) > largest) {
                largest = std::abs(step);
                largestAt = std::to_string(stages[i - 1].colours) + " -> " + std::to_string(stage.colours) +
                            " colours (" + Fixed(stages[i - 1].meanDead) + " -> " + Fixed(stage.meanDead) + ")";
            }
        }
        out << "\n";
    }
    // The small allowance absorbs rounding: 0.4 - 0.3 comes out slightly above 0.1 in doubles and
    // would otherwise break a limit of 0.1.
    judge.Add(largest <= options.maxStageStep + 1e-9 ? Verdict::Pass : Verdict::Fail,
              series.name + ": no step of the stage means of the dead-end share above " + Fixed(options.maxStageStep),
              "largest " + Fixed(largest) + " at " + largestAt);

    // Blocks of ten: the step between neighbouring blocks' means, for a finer look (not a rule).
    out << series.name << " blocks of " << options.block << " levels: mean dead-end share\n  ";
    double blockLargest = 0;
    // A negative value means that there is no block before this one, which no share can be
    // mistaken for.
    double previous = -1;
    std::string blockLargestAt = "none";
    // The last block may be shorter and is divided by its own size: 25 levels in blocks of 10 make
    // 10, 10 and 5. The block size must be positive, since the loop advances by it.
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
        // Any change of the colour count is judged, a drop as well as a rise.
        if (level.colours == before.colours) continue;
        const double dead = level.playouts.DeadShare(), deadBefore = before.playouts.DeadShare();
        const bool fewer = level.search.moves < before.search.moves;
        // A share cannot fall below zero, so zero after zero is accepted as lower. Equal shares
        // above zero are not: 0.10 after 0.10 fails.
        const bool lower = dead < deadBefore || (dead == 0 && deadBefore == 0);
        const std::string text = Name(series, level.number) + " (" + std::to_string(level.colours) + " colours): " +
                                 std::to_string(level.search.moves) + " moves / " + Fixed(dead) + " against " +
                                 std::to_string(before.search.moves) + " / " + Fixed(deadBefore);
        firsts.push_back(text);
        // Both conditions must hold: 12 moves / 0.10 after 15 / 0.30 passes, while 15 / 0.10 after
        // 15 / 0.30 fails because the moves are equal.
        if (!(fewer && lower)) harder.push_back(text);
    }
    out << series.name << " first levels of a new colour count:\n";
    for (const auto& text : firsts) out << "  " << text << "\n";
    judge.Add(harder.empty() ? Verdict::Pass : Verdict::Fail,
              series.name + ": every first level of a new colour count has fewer moves and a lower dead-end share "
                            "than the level before it",
              harder.empty() ? std::to_string(firsts.size()) + " levels" : Join(harder, 6));

    const std::size_t n = levels.size();
    auto dead = [&](std::size_t i) { return levels[i]->playouts.DeadShare(); };
    auto moves = [&](std::size_t i) { return levels[i]->search.moves; };
    // Both lists run parallel to levels, so the places that FindStretches and FindWalls return can
    // be used directly as indexes into it.
    std::vector<int> moveList;
    std::vector<double> deadList;
    for (std::size_t i = 0; i < n; ++i) moveList.push_back(moves(i)), deadList.push_back(dead(i));
    const std::vector<Stretch> stretches = FindStretches(moveList, deadList, options.stretchMin, options.stretchMax);
    // A stretch that was not found but reaches the last level was cut off by the end of the series
    // and is not held against it.
    std::vector<std::string> missing;
    for (const auto& st : stretches)
        if (!st.found && st.hard + 1 < n)
            missing.push_back("from " + std::to_string(levels[st.first]->number) + ": none at places " +
                              std::to_string(options.stretchMin) + "-" + std::to_string(options.stretchMax) +
                              " (highest " + std::to_string(levels[st.hard]->number) + " " + Fixed(dead(st.hard)) + ")");
    auto correlation = [&](const Stretch& st) { return RiseCorrelation(deadList, st); };
    out << series.name << " stretches (first level, hard level, its place, moves / dead-end share, the level after, "
        << "correlation of place and share):\n";
    int judged = 0, onTen = 0, late = 0;
    double sumCorrelation = 0, leastCorrelation = 1;
    std::string leastAt = "none";
    for (const auto& st : stretches) {
        const auto& h = *levels[st.hard];
        // True only for a stretch cut off by the end, since a found hard level has a level after
        // it. It also guards the reads at st.hard + 1 below.
        const bool last = st.hard + 1 >= n;
        const double r = correlation(st);
        out << "  " << std::setw(3) << levels[st.first]->number << "-" << std::setw(3) << h.number << "  place "
            << std::setw(2) << st.hard - st.first + 1 << "  " << h.search.moves << " / " << Fixed(dead(st.hard))
            << (last ? "  (the series ends)" : "  -> " + std::to_string(moves(st.hard + 1)) + " / " + Fixed(dead(st.hard + 1)))
            << "  r " << Fixed(r) << (st.found || last ? "" : "  NO HARD LEVEL") << "\n";
        if (st.found) ++judged;
        // The rhythm rules look at stretches that begin at or after rhythmFrom and are not cut
        // off. A stretch without a proper hard level still counts here, with its highest level in
        // that place.
        if (levels[st.first]->number >= options.rhythmFrom && !last) {
            ++late;
            if (h.number % 10 == 0) ++onTen;
            sumCorrelation += r;
            // The start value of 1 is the highest a correlation can be, so the first lower one
            // replaces it.
            if (r < leastCorrelation) leastCorrelation = r, leastAt = std::to_string(levels[st.first]->number) + "-" + std::to_string(h.number);
        }
    }
    judge.Add(missing.empty() ? Verdict::Pass : Verdict::Fail,
              series.name + ": every stretch ends in a hard level at its " + std::to_string(options.stretchMin) + "th to " +
                  std::to_string(options.stretchMax) + "th place, the highest dead-end share of its stretch, followed by "
                  "a breather (fewer moves and a lower dead-end share)",
              missing.empty() ? std::to_string(judged) + " hard levels" : Join(missing, 6));
    const double tenShare = late ? static_cast<double>(onTen) / late : 0;
    // With no stretch to judge, the rule fails instead of passing on an empty count. The bound is
    // strict: a share equal to maxOnTen fails.
    judge.Add(late && tenShare < options.maxOnTen ? Verdict::Pass : Verdict::Fail,
              series.name + ": from level " + std::to_string(options.rhythmFrom) + " on, fewer than " +
                  Fixed(100 * options.maxOnTen, 0) + " % of the hard levels on a multiple of ten",
              std::to_string(onTen) + " of " + std::to_string(late));
    const double meanCorrelation = late ? sumCorrelation / late : 0;
    // As above, no stretches means failure; here a mean equal to minRise passes.
    judge.Add(late && meanCorrelation >= options.minRise ? Verdict::Pass : Verdict::Fail,
              series.name + ": from level " + std::to_string(options.rhythmFrom) + " on, place and dead-end share "
                  "correlate within the stretches (the hard level left out) at " + Fixed(options.minRise) + " or more (mean)",
              "mean " + Fixed(meanCorrelation) + ", least " + Fixed(leastCorrelation) + " (" + leastAt + ")");

    // Walls: a share far above its ten neighbours' median without the moves to show for it.
    std::vector<std::string> walls;
    for (const auto& w : FindWalls(moveList, deadList, options.wallStep, options.wallMoves))
        walls.push_back(Name(series, levels[w.level]->number) + " " + Fixed(dead(w.level)) + " over " + Fixed(w.shareMedian) +
                        ", " + std::to_string(moves(w.level)) + " moves against " + Fixed(w.movesMedian, 1));
    for (const auto& wall : walls) out << "  wall: " << wall << "\n";
    judge.Add(walls.empty() ? Verdict::Pass : Verdict::Fail,
              series.name + ": no level's dead-end share more than " + Fixed(options.wallStep) + " above the median of "
                  "its ten neighbours unless it has at least " + std::to_string(options.wallMoves) + " moves more than theirs",
              walls.empty() ? "none" : Join(walls, 6));

    // A floorFrom of zero or less turns this rule off, and then it does not appear in the summary
    // at all.
    if (series.series.rule == Rule::Classic && options.floorFrom > 0) {
        std::vector<std::string> empty;
        for (std::size_t i = 0; i < n; ++i)
            if (levels[i]->number >= options.floorFrom && dead(i) < options.floor)
                empty.push_back(std::to_string(levels[i]->number) + " " + Fixed(dead(i)));
        judge.Add(empty.empty() ? Verdict::Pass : Verdict::Fail,
                  "classic: every level from " + std::to_string(options.floorFrom) + " on keeps a dead-end share of at least " +
                      Fixed(options.floor),
                  empty.empty() ? "yes" : Join(empty));
    }

    // Partial moves needed in every shortest solution.
    std::vector<std::string> partial;
    bool fromMiddle = false;
    // Halves the full number of levels, unsolved ones included, and a level must lie beyond it:
    // with 40 levels the middle is 20 and number 21 is the first that counts; with 41 it is 21 and
    // the first is 22.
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
        // The last stage must be at least as hard as each earlier one in both means. Ties are
        // allowed, and a single stage passes.
        bool hardestLast = !stages.empty();
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number when there
        // are no stages.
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

// Splits the list into stretches that follow one another without gaps. least and most are places
// counted from 1 within a stretch and must not be negative; the results are indexes counted from
// 0. With places 3 to 5, shares 0.1 0.2 0.4 0.2 0.5 0.1 and moves 8 9 12 10 14 9, index 2
// qualifies first, index 4 then replaces it with its higher share, and index 5 is left as a
// stretch cut off by the end.
std::vector<Stretch> FindStretches(const std::vector<int>& moves, const std::vector<double>& dead, int least, int most) {
    const std::size_t n = std::min(moves.size(), dead.size());
    const auto lo = static_cast<std::size_t>(least), hi = static_cast<std::size_t>(most);
    std::vector<Stretch> stretches;
    for (std::size_t first = 0; first < n;) {
        // A stretch runs from the level after a hard level (the series' first level for the
        // first) to the next hard level: at its least-th to most-th place, the highest share of
        // the stretch, and followed by a breather (fewer moves and a lower share). Of the places
        // that qualify, the highest share is taken (ties: more moves).
        Stretch stretch{first, 0, false};
        // The highest share seen so far in this stretch. Levels before the least-th place raise it
        // too, though they cannot be the hard level themselves.
        double top = -1;
        for (std::size_t h = first; h < n && h < first + hi; ++h) {
            if (dead[h] < top) continue;
            top = dead[h];
            // The place of h is h - first + 1, written here without subtraction. The last level of
            // the series is ruled out because no breather can follow it.
            if (h + 1 >= n || h + 1 < first + lo) continue;
            // Anything that gets this far is at least as high as the earlier choice, so a later
            // place wins with a higher share, or with an equal share and no fewer moves.
            if (moves[h + 1] < moves[h] && dead[h + 1] < dead[h] &&
                (!stretch.found || dead[h] > dead[stretch.hard] ||
                 (dead[h] == dead[stretch.hard] && moves[h] >= moves[stretch.hard]))) {
                stretch.hard = h;
                stretch.found = true;
            }
        }
        if (!stretch.found) {
            // No more levels are left than one stretch may hold, so a hard level might still have
            // come after the end.
            if (n - first <= hi) {
                // The series ends inside this stretch: nothing after it to judge.
                stretch.hard = n - 1;
                stretches.push_back(stretch);
                break;
            }
            // None qualifies: the stretch is taken to end at its highest share within the range.
            std::size_t best = first;
            // More than hi levels are left, so the range stays inside the list. Equal shares go to
            // the later place, and places before the least-th are allowed here.
            for (std::size_t h = first; h < first + hi; ++h)
                if (dead[h] >= dead[best]) best = h;
            stretch.hard = best;
        }
        stretches.push_back(stretch);
        // hard is never before first, so each round moves on by at least one level and the loop
        // ends.
        first = stretch.hard + 1;
    }
    return stretches;
}

double RiseCorrelation(const std::vector<double>& dead, const Stretch& st) {
    // The hard level itself is left out: it stands above its stretch by rule, and would lift a
    // flat one.
    if (st.hard < st.first + 2) return 0.0;
    // The sums run over first to hard - 1. For shares 0.1 0.2 0.3 before the hard level, cov is
    // 0.2, vp 2 and vd 0.02, which gives 0.2 / sqrt(0.04) = 1. With just two levels left, the
    // result can only be 1, -1 or 0.
    const double count = static_cast<double>(st.hard - st.first);
    double mp = 0, md = 0;
    for (std::size_t i = st.first; i < st.hard; ++i) mp += static_cast<double>(i - st.first), md += dead[i];
    mp /= count, md /= count;
    double cov = 0, vp = 0, vd = 0;
    for (std::size_t i = st.first; i < st.hard; ++i) {
        const double p = static_cast<double>(i - st.first) - mp, d = dead[i] - md;
        cov += p * d, vp += p * p, vd += d * d;
    }
    // Equal shares have no spread, and the quotient would divide by zero; a flat stretch counts as
    // no rise.
    return vp > 0 && vd > 0 ? cov / std::sqrt(vp * vd) : 0.0;
}

std::vector<Wall> FindWalls(const std::vector<int>& moves, const std::vector<double>& dead, double step, int moreMoves) {
    const std::size_t n = std::min(moves.size(), dead.size());
    // Takes a copy because it sorts, and needs at least one value; the caller skips empty lists.
    // An even count gives the mean of the two middle values.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    };
    std::vector<Wall> walls;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> shares, counts;
        // Up to five levels on either side, fewer near the ends: the first level is compared with
        // the five after it. The test i >= 5 keeps the unsigned subtraction from wrapping.
        for (std::size_t j = i >= 5 ? i - 5 : 0; j <= std::min(n - 1, i + 5); ++j)
            if (j != i) shares.push_back(dead[j]), counts.push_back(moves[j]);
        if (shares.empty()) continue;
        const double shareMedian = median(shares), movesMedian = median(counts);
        // Both parts must hold. With step 0.20 and moreMoves 3, a share of 0.50 over a median of
        // 0.25 is a wall at 12 moves against a median of 10, but not at 13, where the extra moves
        // account for it.
        if (dead[i] > shareMedian + step + 1e-9 && moves[i] < movesMedian + moreMoves) walls.push_back({i, shareMedian, movesMedian});
    }
    return walls;
}

// Needs proof on both sides: an undecided classic search gives false, while a proven lack of a
// classic solution gives true. It is false throughout a classic series, where classic is never
// filled.
bool LevelResult::LockMatters() const {
    if (!classic || search.outcome != Search::Outcome::Solved) return false;
    if (classic->outcome == Search::Outcome::Unsolvable) return true;
    return classic->outcome == Search::Outcome::Solved && search.moves > classic->moves;
}

// Rules that were not checked do not stand in the way, and an empty list passes.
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
        // Table rows are recognised by a first field made of digits and at least five fields;
        // headings and other text are skipped. The first field is the level and the fifth its
        // moves. If a level appears twice, the later line counts.
        if (tokens.size() < 5 || tokens[0].find_first_not_of("0123456789") != std::string::npos) continue;
        const int level = std::stoi(tokens[0]);
        const std::string& moves = tokens[4];
        if (!moves.empty() && moves.find_first_not_of("0123456789") == std::string::npos)
            lengths.moves[level] = std::stoi(moves);
        else
            lengths.moves[level] = std::nullopt;  // "~n" (not proven) or no solution
    }
    // Without this, a wrong file would read as an empty report, and every solved level would later
    // be called missing.
    if (lengths.moves.empty()) throw ReadError(path + ": no level lines (the level tool's report table)");
    return lengths;
}

// Takes the series by value, fills in the names and results, and returns them with the verdicts.
// Throws std::runtime_error if measuring a level failed, before anything is written to out.
Outcome CheckSeries(std::vector<SeriesResult> series, const Options& options, std::ostream& out) {
    struct Job {
        std::size_t series, level;
        int weight;
    };
    std::vector<Job> jobs;
    for (std::size_t s = 0; s < series.size(); ++s) {
        series[s].name = RuleName(series[s].series.rule);
        // All results get their place before the threads start. Each job then writes to its own
        // element, and the vector never moves while workers hold references into it.
        series[s].levels.resize(series[s].series.levels.size());
        for (std::size_t l = 0; l < series[s].series.levels.size(); ++l) {
            const auto& level = series[s].series.levels[l];
            int birds = 0;
            for (const auto& branch : level.branches) birds += static_cast<int>(branch.size());
            // The weight only sets the order of work. Birds count first and branches separate
            // boards with equally many: 40 birds on 12 branches weigh 652, 44 birds on 2 weigh
            // 706.
            jobs.push_back({s, l, birds * 16 + static_cast<int>(level.branches.size())});
        }
    }
    // The biggest boards first, so that no thread is left with one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });
    // Shared counter from which each worker draws its next job; fetch_add hands every index to
    // exactly one of them.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::string failure;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            const Job& job = jobs[i];
            auto& s = series[job.series];
            // An exception that left a thread's function would end the whole program, so it is
            // turned into a message here. The worker then goes on with the next job.
            try {
                Measure(s.series.levels[job.level], s.series.rule, s.series.rule == Rule::Classic ? 1 : 2, options,
                        s.levels[job.level]);
            } catch (const std::exception& error) {
                // exchange returns false to the first failing worker alone, so one thread writes
                // the text and it is read only after the joins. Later failures are dropped.
                if (!failed.exchange(true)) failure = Name(s, s.series.levels[job.level].number) + ": " + error.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 jobs mean 3 extra threads, and 1 or less
    // means none.
    for (int t = 1; t < std::max(1, options.jobs); ++t) threads.emplace_back(work);
    work();
    // The joins make all results and the failure text visible to this thread; nothing may read
    // them earlier.
    for (auto& thread : threads) thread.join();
    if (failed) throw std::runtime_error(failure);

    for (const auto& s : series) PrintLevels(s, out);

    Judge judge;
    out << "\nfindings\n";
    JudgeValidity(series, options, judge, out);
    JudgeAgreement(series, judge, out);
    JudgeDuplicates(series, options, judge, out);
    for (const auto& s : series) JudgeShape(s, options, judge, out);

    out << "\nsummary\n";
    int failures = 0;
    for (const auto& rule : judge.rules) {
        const char* mark = rule.verdict == Verdict::Pass ? "PASS" : rule.verdict == Verdict::Fail ? "FAIL" : "n/a ";
        if (rule.verdict == Verdict::Fail) ++failures;
        out << "  " << mark << "  " << rule.rule << ": " << rule.detail << "\n";
    }
    // The total includes rules that were not checked, and a run with such rules can still pass.
    out << "verdict: " << (failures ? "FAIL (" + std::to_string(failures) + " of " +
                                          std::to_string(judge.rules.size()) + " rules fail)"
                                    : "PASS (every rule holds)")
        << "\n";
    return {std::move(series), std::move(judge.rules)};
}

}  // namespace seriescheck
