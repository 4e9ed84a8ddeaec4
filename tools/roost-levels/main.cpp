// roost-levels: the level tool. Solves, generates, validates and reports level series in the
// sheet data format the game reads (assets/levels/*.json).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "Generator.h"
#include "Measures.h"
#include "Plan.h"
#include "SeriesFile.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/MoveRules.h"
#include "levels/LevelSeriesCheck.h"
#include "levels/LevelSolver.h"

namespace fs = std::filesystem;
using Puzzle::LevelData;
using Puzzle::LevelRow;
using Puzzle::SolveResult;
using Puzzle::SolveRule;
using roost_levels::Failure;
using roost_levels::RuleName;
using roost_levels::UsageError;

namespace {

// Kept apart from status 1, so that a calling script can tell a mistyped command from levels that
// fail.
constexpr int kUsage = 2;

const char* kMainHelp = R"(roost-levels: make and check the level series of Roost.

Usage: roost-levels <command> [options]

Commands:
  solve      solve a level or every level of a series; exit 0 when all are solvable
  generate   make levels from a seed and difficulty parameters, or a whole series plan
  validate   check a series file: numbering, cells, limits, colours, the four-of-each rule, solvability
  report     per level colours, branches, empty branches, shortest solution, moves above the lower
             bound and the dead-end share of random play; table and SVG plot

Run `roost-levels <command> --help` for the options of a command.
A series file names its rule (classic or challenge) in its "Series" sheet; --rule overrides it.
Common options: --rule classic|challenge, --jobs N, --assets DIR.
Exit status: 0 done, 1 the levels fail the request, 2 bad usage or an unreadable file.
)";

// The defaults in this text are typed by hand: 4000000 repeats the fallback in Solve, and "at most
// 6" the cap in Jobs. Change them together.
const char* kSolveHelp = R"(Usage: roost-levels solve SERIES.json [--level N] [options]
       roost-levels solve --branches "0,0,1,1 1,1,0,0 x" [options]

Solves each level to a shortest solution when its search fits in --max-states states,
otherwise to a short one from a guided search. Moves are printed as FROM>TO with branches
numbered from 1 in level order.

Options:
  --level N          only level N of the series
  --branches TEXT    a single level: branch cells separated by spaces or '/', "x" = empty branch
  --rule R           classic (a full branch of one colour flies away) or challenge (it stays);
                     default: the series file's own rule, classic for --branches
  --max-states N     state budget of the shortest search (default 4000000)
  --jobs N           levels solved in parallel (default: all cores, at most 6)
  --quiet            print only levels that are not solvable

Exit status: 0 every level solvable, 1 some level not solvable, undecided or malformed,
2 bad usage (unknown option, no such level, unreadable file).
)";

const char* kGenerateHelp = R"(Usage: roost-levels generate --plan PLAN.json [--only NAME] [--root DIR] [--jobs N]
       roost-levels generate --seed S --colours C (--empty E | --branches B) [options]

With --plan, makes every series of the plan (tools/levels/series.json, described in
tools/levels/README.md) and writes each to its file (relative to --root, default the
current folder), with a progress bar on a terminal. Otherwise makes --count levels of one
kind and writes them as a series (to --out, or to standard output). Either way the same
seed and parameters give the same files, byte for byte.

Options:
  --seed S           the seed
  --colours C        colours per level (each fills one branch)
  --empty E          empty branches per level (at least 1: with none, every branch starts full)
  --branches B       total branches (instead of --empty: E = B - C)
  --min-moves M      keep only levels whose shortest solution has at least M moves
  --max-moves M      ... and at most M moves (default: no limit)
  --count N          number of levels (default 1)
  --rule R           classic or challenge (default classic)
  --out FILE         write the series here
  --jobs N           levels generated in parallel (default: all cores, at most 6)

Exit status: 0 written, 1 no level met the request (nothing is written),
2 bad usage (unknown option, a move range whose minimum is above its maximum, ...).
)";

const char* kValidateHelp = R"(Usage: roost-levels validate SERIES.json [--rule R] [--jobs N] [--max-states N]

Checks every row of a series: rows numbered 1..N, only the columns Lv and B1..B12, cells
that are x or colour ids, at most 12 branches of at most 4 birds, colour ids that have a
bird in the bird catalogue, each colour exactly four times, and solvable under the series'
rule (the file's own, or --rule). Prints one line per problem and a progress bar on a
terminal.

Exit status: 0 the series is sound, 1 some level failed (or the file holds no levels),
2 bad usage, an unreadable file, a file that names no rule without --rule, or no bird
catalogue under --assets.
)";

const char* kReportHelp = R"(Usage: roost-levels report SERIES.json [--svg OUT.svg] [--rule R] [options]

Prints per level the colours, branches, empty branches, the shortest solution length
(marked "~" when only a short, not a proven shortest, solution was found), the moves above
the lower bound (runs that must leave their branch), and the share of random playouts that
end at a dead end or win. A playout goes, at each step, to one of the distinct boards (branch
order ignored) the legal moves lead to, chosen uniformly; a move that leaves the board as it
was up to branch order is no move. A dead end is a board that is not won and has no such
move; after 300 moves a playout is undecided. A level with at most 5000 reachable boards
gets the exact shares; a larger one those of seeded playouts. With --svg, writes all of them
as a plot with a legend.

Options:
  --svg FILE         write the plot here
  --rule R           classic or challenge (default: the series file's own rule)
  --max-states N     state budget of the shortest search (default 4000000)
  --playouts N       random playouts per level too large for the exact shares (default 200; 0: none)
  --seed S           seed of the playouts (default 1)
  --jobs N           levels measured in parallel (default: all cores, at most 6)

Exit status: 0 every level solvable, 1 some level not solvable, undecided or malformed,
2 bad usage or an unreadable file.
)";

// Options a command accepts; true when the option takes a value.
using OptionSpec = std::map<std::string, bool>;

// The arguments of one command after Parse has checked their names. Options with a value and bare
// flags are stored apart; Has looks in both, Get and Int only in the options.
struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;

    bool Has(const std::string& k) const { return options.count(k) || flags.count(k); }
    std::string Get(const std::string& k, const std::string& fallback = "") const {
        auto it = options.find(k);
        return it == options.end() ? fallback : it->second;
    }
    // Reads an option as a decimal number within min..max. The fallback is returned as it is,
    // without the range check, and by default a negative number is refused.
    long long Int(const std::string& k, long long fallback, long long min = 0,
                  long long max = std::numeric_limits<long long>::max()) const {
        auto it = options.find(k);
        if (it == options.end()) return fallback;
        char* end = nullptr;
        // strtoll sets errno when the number overflows but does not clear it on success, so an old
        // ERANGE would otherwise reject a good number.
        errno = 0;
        long long v = std::strtoll(it->second.c_str(), &end, 10);
        // An empty value needs its own test, since strtoll stops at once on the terminator and
        // *end looks fine. "12x" is caught by *end, which is then 'x'.
        if (it->second.empty() || !end || *end || errno == ERANGE)
            throw UsageError(fmt::format("--{} needs a whole number, not '{}'", k, it->second));
        if (v < min || v > max)
            throw UsageError(max == std::numeric_limits<long long>::max()
                                 ? fmt::format("--{} must be at least {}, not {}", k, min, v)
                                 : fmt::format("--{} must be {}..{}, not {}", k, min, max, v));
        return v;
    }
};

// Sorts the arguments after the command name into positional ones, options and flags.
// `--rule=classic` and `--rule classic` give the same result. Anything that does not start with
// two dashes is positional, and an option the command's spec does not list is an error.
Args Parse(int argc, char** argv, const std::string& command, const OptionSpec& spec) {
    Args a;
    a.command = command;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) != 0) {
            a.positional.push_back(s);
            continue;
        }
        std::string key = s.substr(2);
        std::optional<std::string> value;
        // Only the first '=' splits, so a value may hold further ones. The split comes before the
        // lookup, because the spec knows bare names.
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        }
        auto it = spec.find(key);
        if (it == spec.end())
            throw UsageError(
                fmt::format("unknown option --{} (`roost-levels {} --help` lists the options)", key, command));
        if (!it->second) {
            if (value) throw UsageError(fmt::format("--{} takes no value", key));
            a.flags.insert(key);
            continue;
        }
        if (!value) {
            if (i + 1 >= argc) throw UsageError(fmt::format("--{} needs a value", key));
            // The next argument is taken whatever it looks like, so `--seed -5` reaches the range
            // check in Int and is refused there with a fitting message.
            value = argv[++i];
        }
        // When an option is given twice, the last one counts.
        a.options[key] = *value;
    }
    return a;
}

// Picks the rule in order of weight: --rule, then the file's own, then classic, but the last only
// when there is no file (an empty `file`). A series without a rule is refused rather than guessed
// at, since a level's solvability depends on the rule.
SolveRule RuleFor(const Args& a, const std::optional<SolveRule>& fromFile, const std::string& file) {
    if (a.Has("rule")) {
        auto r = roost_levels::RuleFromName(a.Get("rule"));
        if (!r) throw UsageError(fmt::format("--rule is classic or challenge, not '{}'", a.Get("rule")));
        return *r;
    }
    if (fromFile) return *fromFile;
    if (file.empty()) return SolveRule::Classic;
    throw UsageError(fmt::format("{} does not name its rule (no \"Series\" sheet): give --rule classic or --rule challenge",
                                 file));
}

unsigned Jobs(const Args& a) {
    // hardware_concurrency may return 0 when the number of cores is unknown; the max keeps at
    // least one job.
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    // The cap of 6 holds for the default only: on 16 cores the tool uses 6 threads, while --jobs
    // may ask for up to 64.
    return static_cast<unsigned>(a.Int("jobs", std::min(hw, 6u), 1, 64));
}

// Colour ids of the bird catalogue; a missing catalogue stops the command once, instead of
// every level failing for want of its birds.
std::set<int> CatalogueColours() {
    // Looked up under the assets root, which main has to set before it runs a command. The ids
    // come back as a sorted set, so a palette copied from it has the same order on each run.
    auto ids = Puzzle::LevelRules::BirdColourIds();
    if (ids.empty())
        throw UsageError(fmt::format("no bird catalogue under {} (Birds/catalogue.json): give --assets DIR",
                                     engine::Resources::root().string()));
    return ids;
}

// A progress bar on a terminal, redrawn twice a second with the time spent, so that a long
// search never looks like a hang. Silent when standard error is not a terminal.
class Progress {
public:
    // The ticker starts in the constructor's body, when every member it uses is already set up. A
    // total of 0 turns the bar off, which also keeps Draw from dividing by zero.
    Progress(std::string what, int total) : what_(std::move(what)), total_(total), on_(isatty(STDERR_FILENO) && total > 0) {
        if (on_) ticker_ = std::thread([this] { Tick(); });
    }
    // Ends the ticker, then draws the final state and closes the line. Commands keep the object in
    // a block of its own, so that this happens before they print their results.
    ~Progress() {
        if (!on_) return;
        {
            // stop_ is set under the mutex so that the change cannot fall between the ticker's
            // test of it and its going to sleep, where the notify would be missed.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        ticker_.join();
        // Drawn after the join, so no other thread is drawing at the same time.
        Draw();
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    // Called from the worker threads, hence the atomic counter; the drawing itself is left to the
    // ticker.
    void Done() { ++done_; }

private:
    void Tick() {
        // wait_for returns the value of stop_: false after half a second without a stop, which
        // draws once more, and true as soon as the destructor asks for the end.
        std::unique_lock lock(m_);
        while (!cv_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; })) Draw();
    }
    void Draw() {
        constexpr int width = 40;
        // Read once, so that the bar and the figure beside it agree while the workers go on
        // counting.
        int done = done_;
        // Whole-number division: 3 of 12 done fills 3 * 40 / 12 = 10 of the 40 places. The bar is
        // full only when all are done.
        int filled = done * width / total_;
        auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_).count();
        // The carriage return goes back to the start of the line, so each drawing covers the last
        // one. 75 seconds show as 1:15.
        std::fprintf(stderr, "\r%s [%s%s] %d/%d  %lld:%02lld", what_.c_str(), std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total_, static_cast<long long>(secs / 60),
                     static_cast<long long>(secs % 60));
        std::fflush(stderr);
    }
    std::string what_;
    int total_;
    bool on_;
    std::atomic<int> done_{0};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread ticker_;
};

// Calls body(i) once for each i below count, on at most `jobs` threads including the caller's, and
// returns when all are done. The order is not fixed, so callers let body write only to slot i of a
// vector sized beforehand. The body must handle its own exceptions: one that escapes a std::thread
// ends the program.
template <class F>
void ParallelFor(std::size_t count, unsigned jobs, F&& body) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands out the indices, so a thread with a quick level soon takes
        // another and no index is given twice. Each worker stops at its first index past the end.
        for (std::size_t i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 3 levels with 6 jobs start 2 threads.
    for (unsigned j = 1; j < jobs && j < count; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
}

// The solver counts branches from 0, the output from 1: the moves 0 to 2 and 1 to 0 print as "1>3
// 2>1".
std::string MovesText(const std::vector<Puzzle::SolverMove>& moves) {
    std::string s;
    for (const auto& m : moves) s += fmt::format("{}{}>{}", s.empty() ? "" : " ", m.from + 1, m.to + 1);
    return s;
}

// Reads the --branches text cell by cell: "0,0,1,1 x" gives one branch of four birds and an empty
// one. It does not check the number of birds or branches.
LevelData ParseBranches(const std::string& text) {
    LevelData level;
    std::string cell;
    auto flush = [&] {
        // Separators in a row make no branch, so an empty branch has to be written as "x".
        if (cell.empty()) return;
        std::vector<int> branch;
        if (cell != "x") {
            std::stringstream ss(cell);
            std::string piece;
            while (std::getline(ss, piece, ',')) {
                char* end = nullptr;
                long v = std::strtol(piece.c_str(), &end, 10);
                // A number too long for strtol comes back as the largest or smallest long, so the
                // range test refuses it without a look at errno.
                if (piece.empty() || *end || v < 0 || v > 1000)
                    throw UsageError(fmt::format("--branches: '{}' in \"{}\" is not a colour id", piece, cell));
                branch.push_back(static_cast<int>(v));
            }
            // getline yields no empty last piece after a closing comma, so "0,1," would otherwise
            // pass as two birds.
            if (cell.back() == ',') throw UsageError(fmt::format("--branches: \"{}\" ends in a comma", cell));
        }
        level.push_back(branch);
        cell.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '/' || c == ';') flush();
        else cell += c;
    }
    // The last cell has no separator after it to flush it.
    flush();
    if (level.empty()) throw UsageError("--branches holds no branch");
    return level;
}

// Why a level cannot be won whatever the moves: the board holds a colour not exactly four
// times, or more than it can perch. Nothing when the search has to decide.
std::optional<std::string> WhyNeverWon(const LevelData& level) {
    if (auto bad = Puzzle::LevelRules::FirstInvalidColour(level))
        return fmt::format("colour {} occurs {} times (must be exactly {}), so the level can never be won", bad->first,
                           bad->second, Puzzle::MoveRules::STACK_SIZE);
    return std::nullopt;
}

struct Wanted {
    // The number in the Lv column, not the position in the file; the two can differ.
    int lv;
    LevelData level;
    std::vector<std::string> problems;  // cells the game would misread
};

// The levels of a series file, with the strict reading's problems attached to their rows.
std::vector<Wanted> LevelsOf(const roost_levels::SeriesFile& file) {
    std::vector<Wanted> out;
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
        Wanted w{file.rows[i].Lv, file.rows[i].Data(), {}};
        // Problems count rows from 1, the vector from 0.
        for (const auto& p : file.problems)
            if (p.row == static_cast<int>(i) + 1) w.problems.push_back(p.message);
        out.push_back(std::move(w));
    }
    return out;
}

// The rows must not be empty, as front() is read first; Solve has refused such a file by then. All
// rows are looked at because the file need not be in order.
std::string LevelRange(const std::vector<LevelRow>& rows) {
    int lo = rows.front().Lv, hi = rows.front().Lv;
    for (const auto& r : rows) {
        lo = std::min(lo, r.Lv);
        hi = std::max(hi, r.Lv);
    }
    return fmt::format("{}..{}", lo, hi);
}

// ---- solve -----------------------------------------------------------------------------

int Solve(const Args& a) {
    std::vector<Wanted> levels;
    SolveRule rule;
    // Both sources end in the same list. A level typed on the command line becomes level 1 with no
    // reading problems, so the rest need not know where the levels came from.
    if (a.Has("branches")) {
        if (!a.positional.empty()) throw UsageError("solve takes a series file or --branches, not both");
        rule = RuleFor(a, std::nullopt, "");
        levels.push_back({1, ParseBranches(a.Get("branches")), {}});
    } else {
        if (a.positional.size() != 1) throw UsageError("solve needs one series file or --branches");
        auto file = roost_levels::LoadSeriesFile(a.positional[0]);
        rule = RuleFor(a, file.rule, file.path);
        // The file could be read but gives nothing to solve, so this ends with status 1, not 2.
        if (file.rows.empty()) throw Failure(fmt::format("{} holds no levels", file.path));
        levels = LevelsOf(file);
        if (a.Has("level")) {
            long long want = a.Int("level", 0, 1);
            // Compares the Lv number, so if two rows share it, both are solved.
            std::erase_if(levels, [&](const Wanted& w) { return w.lv != want; });
            if (levels.empty())
                throw UsageError(
                    fmt::format("{} has no level {}: its levels are {}", file.path, want, LevelRange(file.rows)));
        }
    }
    auto maxStates = static_cast<std::size_t>(a.Int("max-states", 4'000'000, 1));
    // Sized in advance: each thread fills its own slot and nothing is moved meanwhile. Printing
    // afterwards from the slots keeps the file's order, whichever level was finished first.
    std::vector<SolveResult> results(levels.size());
    {
        Progress progress("solving", static_cast<int>(levels.size()));
        ParallelFor(levels.size(), Jobs(a), [&](std::size_t i) {
            // A level that was misread or cannot be won is not searched, and its slot keeps a
            // default result. The loop below therefore repeats both tests before it looks at the
            // status. Each search gets its own solver, so the threads share none.
            if (levels[i].problems.empty() && !WhyNeverWon(levels[i].level))
                results[i] = Puzzle::LevelSolver(rule).Solve(levels[i].level, maxStates);
            progress.Done();
        });
    }
    int failures = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& r = results[i];
        int lv = levels[i].lv;
        if (!levels[i].problems.empty()) {
            ++failures;
            for (const auto& p : levels[i].problems) std::printf("Level %d: %s\n", lv, p.c_str());
            continue;
        }
        if (auto why = WhyNeverWon(levels[i].level)) {
            ++failures;
            std::printf("Level %d: %s\n", lv, why->c_str());
            continue;
        }
        // --quiet silences only the solved levels; the other outcomes are printed and counted as
        // failures, an undecided search included.
        switch (r.status) {
        case SolveResult::Status::Solved:
            if (!a.Has("quiet"))
                std::printf("Level %d: %zu moves (%s): %s\n", lv, r.moves.size(), r.minimal ? "shortest" : "short",
                            MovesText(r.moves).c_str());
            break;
        case SolveResult::Status::Unsolvable:
            ++failures;
            std::printf("Level %d: not solvable under the %s rule\n", lv, RuleName(rule));
            break;
        case SolveResult::Status::GaveUp:
            ++failures;
            std::printf("Level %d: undecided, the search ran out of states (raise --max-states)\n", lv);
            break;
        case SolveResult::Status::BadLevel:
            ++failures;
            std::printf("Level %d: cannot be solved: %s\n", lv, r.error.c_str());
            break;
        }
    }
    return failures ? 1 : 0;
}

// ---- generate --------------------------------------------------------------------------

void WriteFile(const std::string& path, const std::string& text) {
    // A bare file name has no parent folder, so there is nothing to create.
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps line ends as they are on every platform, which "byte for byte" the same
    // output needs.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw Failure(fmt::format("cannot write {}", path));
}

// Makes or reads the series of a plan in the plan's order. Each is written as soon as it is
// complete, so when a later one fails, the files of the earlier ones are already in place.
int GeneratePlan(const Args& a, const std::vector<int>& palette) {
    std::string path = a.Get("plan");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(fmt::format("cannot read {}", path));
    // The whole text is kept because Where needs it to turn a byte offset into a line and column.
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    engine::Json plan;
    try {
        plan = engine::Json::parse(text);
    } catch (const engine::Json::parse_error& e) {
        // The parser counts bytes from 1 and Where from 0, so byte 1 becomes offset 0. A 0 is left
        // alone, as taking 1 from it would wrap round to a huge offset.
        throw UsageError(fmt::format("{}: not JSON: {}", roost_levels::Where(text, e.byte ? e.byte - 1 : 0, path), e.what()));
    }
    std::vector<roost_levels::SeriesPlan> series;
    try {
        series = roost_levels::ReadPlan(plan);
    } catch (const std::exception& e) {
        throw UsageError(fmt::format("{}: not a series plan: {}", path, e.what()));
    }
    // Tested before the loop, so a misspelt name fails before any series is made or written.
    if (a.Has("only") && std::none_of(series.begin(), series.end(), [&](const auto& s) { return s.name == a.Get("only"); }))
        throw UsageError(fmt::format("{} has no series named '{}'", path, a.Get("only")));
    fs::path root = a.Get("root", ".");
    unsigned jobs = Jobs(a);
    roost_levels::Refusals refusals;  // duplicates are refused across every series of the plan
    // One refusals object passes through all series in turn, so the order of the plan matters:
    // what an earlier series put in it is known when a later one is made.
    for (const auto& s : series) {
        bool wanted = !a.Has("only") || a.Get("only") == s.name;
        std::fprintf(stderr, "%s: %s %zu %s levels on %u threads\n", s.name.c_str(), wanted ? "making" : "reading",
                     s.Size(), RuleName(s.rule), jobs);
        roost_levels::PlanResult made;
        if (wanted) {
            Progress progress(s.name, static_cast<int>(s.Size()));
            made = roost_levels::MakeSeries(s, palette, jobs, refusals, [&] { progress.Done(); });
        } else {
            // A series left alone still counts for duplicates, as it stands on disk.
            made = roost_levels::ReadMadeSeries(s, (root / s.file).string(), refusals);
        }
        for (const auto& warning : made.warnings) std::fprintf(stderr, "%s: %s\n", s.name.c_str(), warning.c_str());
        // A series that was only read has nothing to write; its warnings have been shown by now.
        if (!wanted) continue;
        // One failed level holds back the whole file, so a series is not written with gaps.
        if (!made.failures.empty()) {
            for (const auto& f : made.failures) std::fprintf(stderr, "%s: %s\n", s.name.c_str(), f.c_str());
            throw Failure(fmt::format("{}: {} level(s) could not be made; nothing written", s.name, made.failures.size()));
        }
        // Joining paths this way lets an absolute file name in the plan override --root.
        fs::path file = root / s.file;
        WriteFile(file.string(), roost_levels::SeriesText(made.levels, s.rule));
        std::printf("%s: %zu %s levels written to %s\n", s.name.c_str(), made.levels.size(), RuleName(s.rule),
                    file.string().c_str());
    }
    return 0;
}

int Generate(const Args& a) {
    // Loaded first because both ways of generating draw on it. The set is sorted, so the palette's
    // order, and with it the output for a seed, stays the same from run to run.
    auto colourIds = CatalogueColours();
    std::vector<int> palette(colourIds.begin(), colourIds.end());
    if (a.Has("plan")) return GeneratePlan(a, palette);
    if (!a.Has("seed") || !a.Has("colours") || !(a.Has("empty") || a.Has("branches")))
        throw UsageError("generate needs --plan, or --seed, --colours and --empty or --branches");
    if (a.Has("empty") && a.Has("branches")) throw UsageError("give --empty or --branches, not both");
    roost_levels::LevelSpec wanted;
    // No more colours than the catalogue has birds for. The fallback is not used here, since
    // --colours is known to be present.
    wanted.colours = static_cast<int>(a.Int("colours", 2, 1, static_cast<long long>(palette.size())));
    // --branches is turned into empty branches: 9 branches with 7 colours leave 2. With too few
    // branches this goes below 0, which is caught further down.
    wanted.empty = a.Has("empty") ? static_cast<int>(a.Int("empty", 1, 0, Puzzle::MoveRules::MAX_BRANCHES))
                                  : static_cast<int>(a.Int("branches", 3, 1, Puzzle::MoveRules::MAX_BRANCHES)) - wanted.colours;
    wanted.minMoves = static_cast<int>(a.Int("min-moves", 1, 1));
    wanted.maxMoves = static_cast<int>(a.Int("max-moves", 1000, 1));
    wanted.rule = RuleFor(a, std::nullopt, "");
    if (wanted.minMoves > wanted.maxMoves)
        throw UsageError(fmt::format("--min-moves {} is above --max-moves {}: no level can meet both", wanted.minMoves,
                                     wanted.maxMoves));
    // Adding the colours back restores the number that was typed: --branches 5 with 7 colours
    // gives -2 here, and 7 - 2 = 5 in the message.
    if (wanted.empty < 0)
        throw UsageError(fmt::format("--branches {} is fewer than --colours {}", wanted.colours + wanted.empty, wanted.colours));
    // Only --empty can get here with too many: 10 colours and 3 empty branches make 13. --branches
    // was held to the limit when it was read.
    if (wanted.colours + wanted.empty > Puzzle::MoveRules::MAX_BRANCHES)
        throw UsageError(fmt::format("{} colours and {} empty branches make {} branches (at most {})", wanted.colours,
                                     wanted.empty, wanted.colours + wanted.empty, Puzzle::MoveRules::MAX_BRANCHES));
    // A well-formed request that no level can meet, hence a Failure with status 1 and not a
    // UsageError.
    if (wanted.empty == 0)
        throw Failure("with no empty branch every branch starts full and no move is possible: give --empty 1 or more");
    auto seed = static_cast<std::uint64_t>(a.Int("seed", 1));
    int count = static_cast<int>(a.Int("count", 1, 1, 100000));
    std::vector<std::optional<roost_levels::GeneratedLevel>> made(static_cast<std::size_t>(count));
    {
        Progress progress("generating", count);
        ParallelFor(made.size(), Jobs(a), [&](std::size_t i) {
            // Each level's seed comes from the given seed and the level's number, not from the
            // thread or the order of work, so --jobs does not change the levels.
            made[i] = roost_levels::GenerateLevel(wanted, palette, roost_levels::MixSeed(seed, i + 1));
            progress.Done();
        });
    }
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const auto& g = made[i];
        // A result outside the range of moves counts as a miss just like no result; its length is
        // then given as the closest one. The first miss ends the command before anything is
        // written.
        if (!g || g->moves < wanted.minMoves || g->moves > wanted.maxMoves) {
            std::string closest = g ? fmt::format(" (the closest took {} moves)", g->moves) : std::string{};
            throw Failure(fmt::format("no deal of {} colours and {} empty branches for level {} has a shortest solution of "
                                      "{}..{} moves within {} tries{}; nothing written",
                                      wanted.colours, wanted.empty, i + 1, wanted.minMoves, wanted.maxMoves,
                                      wanted.attempts, closest));
        }
        levels.push_back(g->level);
    }
    std::string text = roost_levels::SeriesText(levels, wanted.rule);
    // Progress goes to standard error, so standard output holds the series alone and can be sent
    // to a file.
    if (a.Has("out")) WriteFile(a.Get("out"), text);
    else std::fputs(text.c_str(), stdout);
    return 0;
}

// ---- validate --------------------------------------------------------------------------

int Validate(const Args& a) {
    if (a.positional.size() != 1) throw UsageError("validate needs one series file");
    auto file = roost_levels::LoadSeriesFile(a.positional[0]);
    SolveRule rule = RuleFor(a, file.rule, file.path);
    auto colours = CatalogueColours();
    // Reported as a failed check with status 1, and before the check itself, which would have no
    // rows to go through.
    if (file.rows.empty()) {
        std::printf("%s: no levels\n", file.path.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    Puzzle::SeriesCheck check;
    {
        Progress progress("validating", static_cast<int>(file.rows.size()));
        // The budget here defaults to 20 million states, five times that of solve and report. The
        // callback ignores its arguments, as the bar keeps its own count.
        check = Puzzle::CheckSeries(file.rows, rule, colours, Jobs(a),
                                    static_cast<std::size_t>(a.Int("max-states", 20'000'000, 1)),
                                    [&](int, int) { progress.Done(); });
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A malformed row is named by what is wrong with its cells; what the game's reading of
    // it then implies (a level number 0, a colour 0 too many) would only mislead.
    std::set<int> malformed;
    // Example: a cell in row 3 that is not a number was read as 0. The strict reading's message on
    // row 3 is kept, and what the series check says about that row is dropped.
    for (const auto& p : file.problems) malformed.insert(p.row);
    std::vector<Puzzle::SeriesProblem> problems = file.problems;
    for (const auto& p : check.problems)
        if (!malformed.count(p.row)) problems.push_back(p);
    // Stable, so that the messages on one row stay in the order in which they were found.
    std::stable_sort(problems.begin(), problems.end(), [](const auto& x, const auto& y) { return x.row < y.row; });
    std::set<int> badRows;
    for (const auto& p : problems) {
        std::printf("%s: level %d (row %d): %s\n", file.path.c_str(), p.level, p.row, p.message.c_str());
        // A set, so a row with two problems prints two lines but counts as one failing level.
        badRows.insert(p.row);
    }
    std::printf("%s: %zu levels, %zu failing, %s rule (%.2f s, %llu states)\n", file.path.c_str(), file.rows.size(),
                badRows.size(), RuleName(rule), seconds, static_cast<unsigned long long>(check.explored));
    return problems.empty() ? 0 : 1;
}

// ---- report ----------------------------------------------------------------------------

struct ReportRow {
    int lv = 0;
    roost_levels::Measure m;
};

// Draws the report as one SVG picture: the grid and both scales, the level numbers, one polyline
// per measure and the legend. Moves, colours and empty branches share the left scale; the dead-end
// share has its own on the right.
std::string Svg(const std::vector<ReportRow>& rows, const std::string& title) {
    const double W = 1000, H = 480, left = 56, right = 64, top = 44, bottom = 96;
    int maxMoves = 1;
    for (const auto& r : rows) maxMoves = std::max(maxMoves, r.m.moves);
    // Rounded up to a multiple of 5, so that the top grid line meets the top of the plot: 23
    // becomes 25, and 25 stays. As the count starts at 1, the scale is at least 5 and y cannot
    // divide by zero.
    maxMoves = (maxMoves + 4) / 5 * 5;
    // The number of gaps between the points, kept at 1 for a single level, which then sits at the
    // left edge.
    double n = std::max<double>(1, static_cast<double>(rows.size()) - 1);
    auto x = [&](double i) { return left + (W - left - right) * i / n; };
    // SVG counts y downwards, so values are taken off the bottom edge. The plot is 480 - 44 - 96 =
    // 340 high: 0 lies at 384 and maxMoves at 44.
    auto y = [&](double v) { return H - bottom - (H - top - bottom) * v / maxMoves; };
    // The same height for a share of 0..1: a half lies at 384 - 170 = 214.
    auto yShare = [&](double share) { return H - bottom - (H - top - bottom) * share; };
    std::string s = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"15\">{3}</text>\n",
        W, H, left, title);
    for (int v = 0; v <= maxMoves; v += 5)
        s += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#ddd\"/>"
                         "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
                         left, W - right, y(v), left - 6, y(v) + 4, v);
    for (int pct = 0; pct <= 100; pct += 25)
        s += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#7d3c98\">{}%</text>\n", W - right + 6, yShare(pct / 100.0) + 4,
                         pct);
    // Fewer labels for longer series: 60 levels are labelled at each multiple of 10. The test uses
    // the level's number, not its position, and the first row is labelled in any case.
    int step = rows.size() > 200 ? 50 : rows.size() > 50 ? 10 : 5;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].lv % step == 0 || i == 0)
            s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(static_cast<double>(i)),
                             H - bottom + 18, rows[i].lv);
    s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n", (W + left - right) / 2, H - bottom + 36);
    s += fmt::format("<text x=\"16\" y=\"{0}\" transform=\"rotate(-90 16 {0})\" text-anchor=\"middle\">moves, colours, "
                     "branches</text>\n",
                     (H - bottom + top) / 2);
    s += fmt::format("<text x=\"{0}\" y=\"{1}\" transform=\"rotate(90 {0} {1})\" text-anchor=\"middle\" "
                     "fill=\"#7d3c98\">dead-end share of random play</text>\n",
                     W - 14, (H - bottom + top) / 2);
    struct Series {
        const char* label;
        const char* colour;
        double width;
        // The dash pattern; an empty one means a solid line, and the attribute is then left out.
        const char* dash;
        std::function<double(const ReportRow&)> y;
    };
    // The functions refer to the local y and yShare, so this list must not outlive the call. Moves
    // below 0, which mean no solution, are drawn on the zero line instead of under the plot.
    std::vector<Series> lines{
        {"shortest solution (moves)", "#c0392b", 1.6, "", [&](const ReportRow& r) { return y(std::max(r.m.moves, 0)); }},
        {"moves above the lower bound", "#e67e22", 1.2, "4 2", [&](const ReportRow& r) { return y(std::max(r.m.aboveBound, 0)); }},
        {"colours", "#2e86c1", 1.4, "", [&](const ReportRow& r) { return y(r.m.colours); }},
        {"empty branches", "#17a589", 1.4, "2 2", [&](const ReportRow& r) { return y(r.m.empty); }},
        {"dead-end share (right axis)", "#7d3c98", 1.2, "",
         [&](const ReportRow& r) { return yShare(r.m.playouts.DeadEndShare()); }},
    };
    for (const auto& line : lines) {
        std::string pts;
        for (std::size_t i = 0; i < rows.size(); ++i) pts += fmt::format("{:.1f},{:.1f} ", x(static_cast<double>(i)), line.y(rows[i]));
        s += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\"{} points=\"{}\"/>\n", line.colour,
                         line.width, *line.dash ? fmt::format(" stroke-dasharray=\"{}\"", line.dash) : std::string{}, pts);
    }
    // The legend: a sample of each line next to its name, below the plot.
    double lx = left, ly = H - 30;
    for (const auto& line : lines) {
        s += fmt::format("<line x1=\"{0:.1f}\" x2=\"{1:.1f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\" "
                         "stroke-width=\"{4}\"{5}/><text x=\"{6:.1f}\" y=\"{7:.1f}\">{8}</text>\n",
                         lx, lx + 26, ly - 4, line.colour, line.width + 0.8,
                         *line.dash ? fmt::format(" stroke-dasharray=\"{}\"", line.dash) : std::string{}, lx + 32, ly,
                         line.label);
        // Text cannot be measured here, so 6.6 units a character is an estimate: "colours" takes
        // 40 + 7 * 6.6 = 86.2.
        lx += 40 + 6.6 * std::string(line.label).size();
        // Starts a new row once the next entry would begin too far right. The last of the present
        // five begins at 697.8, short of the limit of 780, so they share one row; more or longer
        // labels may wrap.
        if (lx > W - 220) {
            lx = left;
            ly += 18;
        }
    }
    s += "</svg>\n";
    return s;
}

int Report(const Args& a) {
    if (a.positional.size() != 1) throw UsageError("report needs one series file");
    auto file = roost_levels::LoadSeriesFile(a.positional[0]);
    SolveRule rule = RuleFor(a, file.rule, file.path);
    if (file.rows.empty()) throw Failure(fmt::format("{} holds no levels", file.path));
    auto levels = LevelsOf(file);
    auto maxStates = static_cast<std::size_t>(a.Int("max-states", 4'000'000, 1));
    int playouts = static_cast<int>(a.Int("playouts", 200, 0, 1'000'000));
    auto seed = static_cast<std::uint64_t>(a.Int("seed", 1));
    std::vector<ReportRow> out(levels.size());
    {
        Progress progress("measuring", static_cast<int>(levels.size()));
        ParallelFor(levels.size(), Jobs(a), [&](std::size_t i) {
            out[i].lv = levels[i].lv;
            // Levels that cannot be measured keep a default Measure, and the loop below tests for
            // them again before it trusts the status. The playout seed is mixed from the level's
            // number, so the figures depend neither on the thread nor on the row's place in the
            // file.
            if (levels[i].problems.empty() && !WhyNeverWon(levels[i].level))
                out[i].m = roost_levels::MeasureLevel(levels[i].level, rule, maxStates, playouts,
                                                      roost_levels::MixSeed(seed, static_cast<std::uint64_t>(levels[i].lv)));
            progress.Done();
        });
    }
    // The widths must match those of the row format below.
    std::printf("%6s %8s %9s %6s %7s %6s %9s %6s\n", "level", "colours", "branches", "empty", "moves", "above",
                "dead-end", "won");
    // Collected during the table and printed after it to standard error, so that standard output
    // holds only the table.
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& r = out[i];
        if (!levels[i].problems.empty()) {
            for (const auto& p : levels[i].problems) failures.push_back(fmt::format("Level {}: {}", r.lv, p));
        } else if (auto why = WhyNeverWon(levels[i].level)) {
            failures.push_back(fmt::format("Level {}: {}", r.lv, *why));
        } else if (r.m.status == SolveResult::Status::Unsolvable) {
            failures.push_back(fmt::format("Level {}: not solvable under the {} rule", r.lv, RuleName(rule)));
        } else if (r.m.status == SolveResult::Status::GaveUp) {
            failures.push_back(fmt::format("Level {}: undecided, the search ran out of states (raise --max-states)", r.lv));
        } else if (r.m.status == SolveResult::Status::BadLevel) {
            failures.push_back(fmt::format("Level {}: cannot be solved", r.lv));
        }
        // A negative length means that no solution was found. "~" marks one not proven shortest,
        // such as "~31".
        std::string moves = r.m.moves < 0 ? "none" : fmt::format("{}{}", r.m.minimal ? "" : "~", r.m.moves);
        std::string above = r.m.moves < 0 ? "-" : std::to_string(r.m.aboveBound);
        // With --playouts 0 both share columns show "-", whatever the level.
        std::string dead = playouts ? fmt::format("{:.2f}", r.m.playouts.DeadEndShare()) : "-";
        std::string won = playouts ? fmt::format("{:.2f}", r.m.playouts.WinShare()) : "-";
        std::printf("%6d %8d %9d %6d %7s %6s %9s %6s\n", r.lv, r.m.colours, r.m.branches, r.m.empty, moves.c_str(),
                    above.c_str(), dead.c_str(), won.c_str());
    }
    for (const auto& f : failures) std::fprintf(stderr, "%s\n", f.c_str());
    // The plot is written even when some levels failed; the exit status still tells of them.
    if (a.Has("svg")) {
        std::string svg = Svg(out, fmt::format("{} ({} rule): difficulty by level", fs::path(file.path).stem().string(),
                                               RuleName(rule)));
        WriteFile(a.Get("svg"), svg);
    }
    return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments the help is an error message, so it goes to standard error with status 2.
    // When it was asked for, it goes to standard output with status 0. argc is tested first
    // because argv[1] may only be read if it is there.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(kMainHelp, argc < 2 ? stderr : stdout);
        return argc < 2 ? kUsage : 0;
    }
    std::string command = argv[1];
    const OptionSpec common{{"help", false}, {"assets", true}, {"jobs", true}, {"rule", true}};
    // insert does not replace a key that is already there, so a command's own entry wins over a
    // common one.
    auto with = [&](OptionSpec more) {
        more.insert(common.begin(), common.end());
        return more;
    };
    struct Command {
        const char* help;
        int (*run)(const Args&);
        OptionSpec options;
    };
    // The one place that ties a command's name to its help, its function and the options Parse
    // will accept. An option missing here is refused, even if the function asks for it.
    const std::map<std::string, Command> commands{
        {"solve", {kSolveHelp, Solve, with({{"level", true}, {"branches", true}, {"max-states", true}, {"quiet", false}})}},
        {"generate",
         {kGenerateHelp, Generate,
          with({{"plan", true}, {"only", true}, {"root", true}, {"seed", true}, {"colours", true}, {"empty", true},
                {"branches", true}, {"min-moves", true}, {"max-moves", true}, {"count", true}, {"out", true}})}},
        {"validate", {kValidateHelp, Validate, with({{"max-states", true}})}},
        {"report",
         {kReportHelp, Report, with({{"svg", true}, {"max-states", true}, {"playouts", true}, {"seed", true}})}},
    };
    auto it = commands.find(command);
    if (it == commands.end()) {
        std::fprintf(stderr, "roost-levels: unknown command '%s'\n\n%s", command.c_str(), kMainHelp);
        return kUsage;
    }
    try {
        // Inside the try, so that a bad option is reported like any other usage error.
        Args args = Parse(argc, argv, command, it->second.options);
        // Comes before the assets are looked for, so help works without them. The arguments have
        // been parsed by now, so an unknown option beside --help is still an error.
        if (args.Has("help")) {
            std::fputs(it->second.help, stdout);
            return 0;
        }
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        // The root must be set before the command runs, because the bird catalogue is read from
        // it. --assets wins and must be a folder, then the default root if it exists, then the
        // path fixed when the tool was built.
        if (args.Has("assets")) {
            if (!fs::is_directory(args.Get("assets")))
                throw UsageError(fmt::format("--assets {}: no such folder", args.Get("assets")));
            engine::Resources::SetRoot(args.Get("assets"));
        } else if (fs::exists(engine::Resources::DefaultRoot())) {
            engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        } else {
            engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        }
        // The handlers below go from the special to the general: UsageError and Failure are both
        // std::exceptions, so a general handler placed first would take them too and a Failure
        // would end with 2 instead of 1.
        return it->second.run(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "roost-levels %s: %s\n", command.c_str(), e.what());
        return kUsage;
    } catch (const Failure& e) {
        std::fprintf(stderr, "roost-levels %s: %s\n", command.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        // Any other exception counts as bad usage or bad input, with status 2, so that 1 keeps its
        // meaning of levels that fail.
        std::fprintf(stderr, "roost-levels %s: %s\n", command.c_str(), e.what());
        return kUsage;
    }
}
