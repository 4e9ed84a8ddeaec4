// roost-series-check: an independent check of the packaged level series (its own reading of the
// file, move rules, exact solver, canonical form and random playouts).

#include "Check.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

using namespace seriescheck;

namespace {

// The raw string is printed verbatim, so quotes and line breaks need no escapes, and only a
// closing parenthesis followed by a double quote would end it. The defaults and the limit of 6
// jobs are plain text here, not taken from Options or from the parsing in main, so a change to one
// of those values has to be made in this text as well.
constexpr const char* kHelp = R"(Usage: roost-series-check [--classic FILE] [--challenge FILE] [options]

Checks level series on its own: every level valid and solved exactly (breadth-first, shortest
tap-moves under the series' rule; challenge levels also under the classic rule, to show
whether the lock matters), duplicates within and across the series (branch order and colour
names ignored), near-duplicates one swap of two birds apart among the first levels, the
dead-end share of seeded random playouts, stage means (a stage is a run of levels with the
same number of colours), the first level of each new colour count, the stretches that end on
a hard level at their 8th to 12th place (the highest share of the stretch, followed by a
breather) and how their shares rise, walls (a share far above the neighbours' without the
moves for it), the classic dead-end floor from level 60, and the levels that need a partial
move (only some birds of a run fit) in every shortest solution. Prints the tables and a
summary with PASS or FAIL for every rule.

A random playout goes, at each step, to one of the distinct boards (branch order ignored)
that the legal tap-moves lead to, partial moves included, chosen uniformly; a move that
leaves the board as it was up to branch order (a branch of one colour moved whole onto an
empty branch, or a run that only trades places with another branch's contents) is no move,
and a move back is allowed. It ends won, at a dead end (a board that is not won and has no
such move), or undecided after --playout-moves moves. The dead-end share is the share of
playouts that end at a dead end; for a level with at most --exact-boards reachable boards it
is not sampled but computed exactly over all of them.

Options:
  --classic FILE          a series played under the classic rule (solved branches fly away)
  --challenge FILE        a series played under the challenge rule (solved branches stay, locked)
  --tool-classic REPORT   the level tool's report of the classic file, to compare shortest lengths
  --tool-challenge REPORT the same for the challenge file
  --playouts N            random playouts per level too large for the exact figure (default 1000)
  --seed S                seed of the playouts (default 1)
  --playout-moves N       moves after which a playout stops undecided (default 300)
  --exact-boards N        levels with at most N reachable boards get the exact figure (default 5000; 0: always sample)
  --max-states N          states one search may store before it gives up (default 4000000)
  --jobs N                levels measured at once (default: cores, at most 6)
  --early N               levels of each series searched for near-duplicates (default 30)
  --max-step X            largest allowed step of the stage means (default 0.15)
  --min-classic N         levels the classic series needs at least (default 300)
  --min-challenge N       levels the challenge series needs at least (default 100)
  --help                  this text

Exit status: 0 every rule holds, 1 some rule fails, 2 bad usage or a file that cannot be
read as a series (missing, not JSON, no "Level" sheet).
)";

// Hands back the exit status 2, so a caller can report and leave main in one return statement. The
// message goes to the error stream, which keeps standard output for the tables.
int Usage(const std::string& message) {
    std::cerr << "roost-series-check: " << message << " (roost-series-check --help lists the options)\n";
    return 2;
}

// Accepts plain decimal digits only, so a sign, a space, a point or an empty text gives nothing,
// while leading zeros pass ("007" is 7). The limit of 12 characters keeps the value at
// 999999999999 or less, which fits a long long, so std::stoll cannot throw here.
std::optional<long long> Number(const std::string& text, long long least) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12)
        return std::nullopt;
    const long long value = std::stoll(text);
    if (value < least) return std::nullopt;
    return value;
}

}  // namespace

// Works in stages: parse the arguments, check that they fit together, read the series, then run
// the check. Usage errors are all found before a file is opened.
int main(int argc, char** argv) {
    Options options;
    // hardware_concurrency may return 0 when the core count is unknown, and the inner max turns
    // that into 1; 4 cores give 4 jobs and 16 give 6. The u suffixes keep both arguments unsigned,
    // which std::min and std::max need to deduce one type.
    options.jobs = static_cast<int>(std::min(6u, std::max(1u, std::thread::hardware_concurrency())));
    std::optional<std::string> classic, challenge, toolClassic, toolChallenge;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // Names that take a value. One missing from this list is refused as unknown before the
        // branches below are reached, so a new option has to be added here too.
        static const char* valued[] = {"--classic",  "--challenge", "--tool-classic",  "--tool-challenge",
                                       "--playouts", "--seed",      "--playout-moves", "--max-states",
                                       "--jobs",     "--early",     "--max-step",      "--min-classic",
                                       "--min-challenge", "--exact-boards"};
        bool known = false;
        for (const char* name : valued) known = known || arg == name;
        if (!known) return Usage("unknown option " + arg);
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        // Advancing i steps over the value, so the loop does not read it as an option. The next
        // argument is taken whatever it looks like: "--classic --seed" makes "--seed" the file
        // name. A repeated option overwrites its earlier value.
        const std::string value = argv[++i];
        auto count = [&](long long least) -> std::optional<long long> { return Number(value, least); };
        if (arg == "--classic") classic = value;
        else if (arg == "--challenge") challenge = value;
        else if (arg == "--tool-classic") toolClassic = value;
        else if (arg == "--tool-challenge") toolChallenge = value;
        else if (arg == "--max-step") {
            char* end = nullptr;
            const double step = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "0.2x" leaves end on the x and
            // is refused. An empty text leaves end on the terminator and needs its own test. The
            // range is written as a negation because comparisons with NaN are false, so "nan" is
            // refused too.
            if (value.empty() || *end != '\0' || !(step >= 0 && step <= 1)) return Usage("--max-step takes a share from 0 to 1");
            options.maxStageStep = step;
        } else {
            // Zero is refused for these three and let through for the other numbers, such as a
            // seed of 0.
            const long long least = (arg == "--jobs" || arg == "--max-states" || arg == "--playout-moves") ? 1 : 0;
            const auto n = count(least);
            if (!n) return Usage(arg + " takes a whole number" + (least ? " from 1" : ""));
            // Limits the number before the cast so that it fits an int; 5000000 playouts quietly
            // become 100000. The LL suffix matches the type of *n, as std::min needs.
            if (arg == "--playouts") options.playouts = static_cast<int>(std::min(*n, 100000LL));
            else if (arg == "--seed") options.seed = static_cast<std::uint64_t>(*n);
            else if (arg == "--playout-moves") options.playoutMoves = static_cast<int>(std::min(*n, 1000000LL));
            else if (arg == "--max-states") options.maxStates = static_cast<std::size_t>(std::min(*n, 400000000LL));
            else if (arg == "--jobs") {
                // Unlike the limits around it, too many jobs is an error and not a silent cut.
                if (*n > 6) return Usage("--jobs takes at most 6");
                options.jobs = static_cast<int>(*n);
            } else if (arg == "--early") options.earlyLevels = static_cast<int>(std::min(*n, 100000LL));
            else if (arg == "--min-classic") options.minClassic = static_cast<int>(std::min(*n, 100000LL));
            else if (arg == "--min-challenge") options.minChallenge = static_cast<int>(std::min(*n, 100000LL));
        }
    }
    // These checks wait until the loop is over, so the options may come in any order.
    if (!classic && !challenge) return Usage("give --classic FILE, --challenge FILE or both");
    if (toolClassic && !classic) return Usage("--tool-classic needs --classic");
    if (toolChallenge && !challenge) return Usage("--tool-challenge needs --challenge");

    std::vector<SeriesResult> series;
    try {
        if (classic) {
            // The reference is valid only until the next emplace_back, which may move the
            // elements, so each block keeps its own. The classic series comes first when both are
            // given.
            auto& s = series.emplace_back();
            s.series = ReadSeries(*classic, Rule::Classic);
            if (toolClassic) s.ours = ReadOurReport(*toolClassic);
        }
        if (challenge) {
            auto& s = series.emplace_back();
            s.series = ReadSeries(*challenge, Rule::Challenge);
            if (toolChallenge) s.ours = ReadOurReport(*toolChallenge);
        }
    } catch (const ReadError& error) {
        std::cerr << "roost-series-check: " << error.what() << "\n";
        return 2;
    }

    // A steady clock, so a change of the system time during the run cannot distort the duration.
    const auto started = std::chrono::steady_clock::now();
    try {
        // The series are moved in, so the vector must not be used after this call.
        const Outcome outcome = CheckSeries(std::move(series), options, std::cout);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Adding 0.5 before the cast rounds to the nearest second: 2.6 becomes 3. The line goes to
        // the error stream, so the running time stays out of the printed results.
        std::cerr << "roost-series-check: checked in " << static_cast<int>(seconds + 0.5) << " s on " << options.jobs
                  << " threads\n";
        return outcome.AllPass() ? 0 : 1;
    } catch (const std::exception& error) {
        // An exception gives 2, which keeps a check that could not finish apart from one that
        // finished with a failed rule (1).
        std::cerr << "roost-series-check: " << error.what() << "\n";
        return 2;
    }
}
