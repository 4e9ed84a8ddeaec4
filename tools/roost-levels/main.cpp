// roost-levels: the level tool. Solves, generates, validates and reports level series in the
// sheet data format the game reads (assets/levels/*.json).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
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
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "levels/LevelRules.h"
#include "levels/LevelSeriesCheck.h"
#include "levels/LevelSolver.h"

namespace fs = std::filesystem;
using Puzzle::LevelData;
using Puzzle::LevelDOB;
using Puzzle::SolveResult;
using Puzzle::SolveRule;

namespace {

constexpr int kUsage = 2;

const char* kMainHelp = R"(roost-levels: make and check the level series of Roost.

Usage: roost-levels <command> [options]

Commands:
  solve      solve a level or every level of a series; exit 0 when all are solvable
  generate   make levels from a seed and difficulty parameters, or a whole series plan
  validate   check a series file: numbering, limits, colours, the four-of-each rule, solvability
  report     per level colours, branches, empty branches and shortest solution; table and SVG plot

Run `roost-levels <command> --help` for the options of a command.
Common options: --rule classic|challenge (default: from the file name), --jobs N, --assets DIR.
)";

const char* kSolveHelp = R"(Usage: roost-levels solve SERIES.json [--level N] [options]
       roost-levels solve --branches "0,0,1,1 1,1,0,0 x" [options]

Solves each level to a shortest solution when its search fits in --max-states states,
otherwise to a short one from a guided search. Moves are printed as FROM>TO with branches
numbered from 1 in level order.

Options:
  --level N          only level N of the series
  --branches TEXT    a single level: branch cells separated by spaces or '/', "x" = empty branch
  --rule R           classic (a full branch of one colour flies away) or challenge (it stays)
  --max-states N     state budget of the shortest search (default 4000000)
  --jobs N           levels solved in parallel (default: all cores, at most 8)
  --quiet            print only levels that are not solvable

Exit status: 0 every level solvable, 1 some level not solvable or undecided, 2 bad usage.
)";

const char* kGenerateHelp = R"(Usage: roost-levels generate --plan PLAN.json [--only NAME] [--root DIR] [--jobs N]
       roost-levels generate --seed S --colours C (--empty E | --branches B) [options]

With --plan, makes every series of the plan (tools/levels/series.json) and writes each to
its file (relative to --root, default the current folder). Otherwise makes --count levels
of one kind and writes them as a series (to --out, or to standard output).

Options:
  --seed S           the seed; the same seed and parameters give the same levels
  --colours C        colours per level (each fills one branch)
  --empty E          empty branches per level
  --branches B       total branches (instead of --empty: E = B - C)
  --min-moves M      keep only levels whose shortest solution has at least M moves
  --max-moves M      ... and at most M moves (default: no limit)
  --count N          number of levels (default 1)
  --rule R           classic or challenge (default classic)
  --out FILE         write the series here
  --jobs N           levels generated in parallel
)";

const char* kValidateHelp = R"(Usage: roost-levels validate SERIES.json [--rule R] [--jobs N] [--max-states N]

Checks every row of a series: rows numbered 1..N, at most 12 branches of at most 4 birds,
colour ids that have a bird in the bird catalogue, each colour exactly four times, and
solvable under the series' rule (from the file name unless --rule is given). Prints one line
per problem and a progress bar on a terminal.

Exit status: 0 the series is sound, 1 some level failed, 2 bad usage or unreadable file.
)";

const char* kReportHelp = R"(Usage: roost-levels report SERIES.json [--svg OUT.svg] [--rule R] [--jobs N]

Prints per level the colours, branches, empty branches and the shortest solution length
(marked "~" when only a short, not a proven shortest, solution was found), and writes the
difficulty curve as an SVG plot with --svg.
)";

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;

    bool Has(const std::string& k) const { return options.count(k) || flags.count(k); }
    std::string Get(const std::string& k, const std::string& fallback = "") const {
        auto it = options.find(k);
        return it == options.end() ? fallback : it->second;
    }
    long long Int(const std::string& k, long long fallback) const {
        auto it = options.find(k);
        if (it == options.end()) return fallback;
        char* end = nullptr;
        long long v = std::strtoll(it->second.c_str(), &end, 10);
        if (!end || *end) throw std::runtime_error(fmt::format("--{} needs a number, not '{}'", k, it->second));
        return v;
    }
};

Args Parse(int argc, char** argv, int first, const std::set<std::string>& flagNames) {
    Args a;
    for (int i = first; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            std::string key = s.substr(2);
            auto eq = key.find('=');
            if (eq != std::string::npos) {
                a.options[key.substr(0, eq)] = key.substr(eq + 1);
            } else if (flagNames.count(key)) {
                a.flags.insert(key);
            } else {
                if (i + 1 >= argc) throw std::runtime_error(fmt::format("--{} needs a value", key));
                a.options[key] = argv[++i];
            }
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

SolveRule RuleFor(const Args& a, const std::string& file) {
    std::string r = a.Get("rule");
    if (r.empty()) return Lower(fs::path(file).filename().string()).find("challenge") != std::string::npos ? SolveRule::Challenge
                                                                                                          : SolveRule::Classic;
    if (r == "classic") return SolveRule::Classic;
    if (r == "challenge") return SolveRule::Challenge;
    throw std::runtime_error(fmt::format("--rule is classic or challenge, not '{}'", r));
}

const char* RuleName(SolveRule r) { return r == SolveRule::Classic ? "classic" : "challenge"; }

unsigned Jobs(const Args& a) {
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    long long j = a.Int("jobs", std::min(hw, 8u));
    return static_cast<unsigned>(std::clamp<long long>(j, 1, 64));
}

std::vector<LevelDOB> LoadSeries(const std::string& path) {
    auto text = ReadFile(path);
    if (!text) throw std::runtime_error(fmt::format("cannot read {}", path));
    std::string error;
    auto rows = Puzzle::ReadSeriesText(*text, &error);
    if (!rows) throw std::runtime_error(fmt::format("{} is not a level series: {}", path, error));
    return *rows;
}

std::string Cell(const std::vector<int>& branch) {
    if (branch.empty()) return "x";
    std::string s;
    for (std::size_t i = 0; i < branch.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(branch[i]);
    }
    return s;
}

// One level per line, so a change to one level is a one-line difference.
std::string SeriesText(const std::vector<LevelData>& levels) {
    std::string out = "{\"Level\":[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::Json row = engine::Json::object();
        row["Lv"] = std::to_string(i + 1);
        for (std::size_t b = 0; b < levels[i].size(); ++b) row[fmt::format("B{}", b + 1)] = Cell(levels[i][b]);
        out += row.dump();
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

LevelData ParseBranches(const std::string& text) {
    LevelData level;
    std::string cell;
    auto flush = [&] {
        if (cell.empty()) return;
        std::vector<int> branch;
        if (cell != "x") {
            std::stringstream ss(cell);
            std::string piece;
            while (std::getline(ss, piece, ',')) branch.push_back(std::stoi(piece));
        }
        level.push_back(branch);
        cell.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '/' || c == ';') flush();
        else cell += c;
    }
    flush();
    return level;
}

class Progress {
public:
    Progress(const char* what, int total) : what_(what), total_(total), on_(isatty(STDERR_FILENO)) {}
    void Update(int done) {
        if (!on_ || total_ <= 0) return;
        constexpr int width = 40;
        int filled = done * width / total_;
        std::fprintf(stderr, "\r%s [%s%s] %d/%d", what_, std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total_);
        if (done == total_) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    const char* what_;
    int total_;
    bool on_;
};

template <class F>
void ParallelFor(std::size_t count, unsigned jobs, F&& body) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs && j < count; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
}

std::string MovesText(const std::vector<Puzzle::SolverMove>& moves) {
    std::string s;
    for (const auto& m : moves) s += fmt::format("{}{}>{}", s.empty() ? "" : " ", m.from + 1, m.to + 1);
    return s;
}

// ---- solve -----------------------------------------------------------------------------

int Solve(const Args& a) {
    std::vector<std::pair<int, LevelData>> levels;
    SolveRule rule;
    if (a.Has("branches")) {
        rule = RuleFor(a, "");
        levels.emplace_back(1, ParseBranches(a.Get("branches")));
    } else {
        if (a.positional.size() != 1) throw std::runtime_error("solve needs one series file or --branches");
        rule = RuleFor(a, a.positional[0]);
        for (const auto& row : LoadSeries(a.positional[0]))
            if (!a.Has("level") || row.Lv == a.Int("level", 0)) levels.emplace_back(row.Lv, row.Data());
        if (levels.empty()) throw std::runtime_error("no such level");
    }
    auto maxStates = static_cast<std::size_t>(a.Int("max-states", 4'000'000));
    std::vector<SolveResult> results(levels.size());
    Progress progress("solving", static_cast<int>(levels.size()));
    std::atomic<int> done{0};
    std::mutex m;
    ParallelFor(levels.size(), Jobs(a), [&](std::size_t i) {
        results[i] = Puzzle::LevelSolver(rule).Solve(levels[i].second, maxStates);
        std::lock_guard lock(m);
        progress.Update(++done);
    });
    int failures = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& r = results[i];
        int lv = levels[i].first;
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
            std::printf("Level %d: undecided, the search ran out of states\n", lv);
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

std::vector<int> Palette() {
    auto ids = Puzzle::LevelRules::BirdColourIds();
    return {ids.begin(), ids.end()};
}

void WriteSeries(const std::string& path, const std::vector<LevelData>& levels) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << SeriesText(levels);
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", path));
}

struct PlannedLevel {
    roost_levels::LevelSpec wanted;
    std::uint64_t seed;
};

// A stage of the plan: `levels` levels with the same colours and empty branches, whose target
// shortest length rises linearly from moves[0] to moves[1].
std::vector<PlannedLevel> ExpandPlan(const engine::Json& series, SolveRule rule) {
    std::vector<PlannedLevel> out;
    std::uint64_t seed = series.at("seed").get<std::uint64_t>();
    int candidates = series.value("candidates", 4);
    int tolerance = series.value("tolerance", 1);
    for (const auto& stage : series.at("stages")) {
        int n = stage.at("levels").get<int>();
        int from = stage.at("moves").at(0).get<int>(), to = stage.at("moves").at(1).get<int>();
        for (int k = 0; k < n; ++k) {
            roost_levels::LevelSpec wanted;
            wanted.rule = rule;
            wanted.colours = stage.at("colours").get<int>();
            wanted.empty = stage.at("empty").get<int>();
            double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
            wanted.target = static_cast<int>(from + (to - from) * t + 0.5);
            wanted.minMoves = std::max(1, wanted.target - tolerance);
            wanted.maxMoves = wanted.target + tolerance;
            wanted.candidates = candidates;
            wanted.attempts = stage.value("attempts", 300);
            wanted.maxStates = static_cast<std::size_t>(series.value("maxStates", 3'000'000));
            out.push_back({wanted, roost_levels::MixSeed(seed, out.size() + 1)});
        }
    }
    return out;
}

std::vector<LevelData> GenerateAll(const std::vector<PlannedLevel>& plan, const std::vector<int>& palette, unsigned jobs,
                                   const char* what) {
    std::vector<std::optional<roost_levels::GeneratedLevel>> made(plan.size());
    Progress progress(what, static_cast<int>(plan.size()));
    std::atomic<int> done{0};
    std::mutex m;
    ParallelFor(plan.size(), jobs, [&](std::size_t i) {
        made[i] = roost_levels::GenerateLevel(plan[i].wanted, palette, plan[i].seed);
        std::lock_guard lock(m);
        progress.Update(++done);
    });
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (!made[i]) throw std::runtime_error(fmt::format("no solvable level found for level {}", i + 1));
        const auto& s = plan[i].wanted;
        if (made[i]->moves < s.minMoves || made[i]->moves > s.maxMoves)
            std::fprintf(stderr, "level %zu: %d moves, outside the wanted %d..%d\n", i + 1, made[i]->moves, s.minMoves,
                         s.maxMoves);
        levels.push_back(made[i]->level);
    }
    return levels;
}

int Generate(const Args& a) {
    auto palette = Palette();
    if (palette.empty()) throw std::runtime_error("the bird catalogue lists no colours");
    if (a.Has("plan")) {
        auto text = ReadFile(a.Get("plan"));
        if (!text) throw std::runtime_error(fmt::format("cannot read {}", a.Get("plan")));
        engine::Json plan = engine::Json::parse(*text);
        fs::path root = a.Get("root", ".");
        for (const auto& series : plan.at("series")) {
            std::string name = series.at("name").get<std::string>();
            if (a.Has("only") && a.Get("only") != name) continue;
            std::string ruleText = series.at("rule").get<std::string>();
            SolveRule rule = ruleText == "challenge" ? SolveRule::Challenge : SolveRule::Classic;
            auto levels = GenerateAll(ExpandPlan(series, rule), palette, Jobs(a), name.c_str());
            fs::path file = root / series.at("file").get<std::string>();
            WriteSeries(file.string(), levels);
            std::printf("%s: %zu %s levels written to %s\n", name.c_str(), levels.size(), ruleText.c_str(),
                        file.string().c_str());
        }
        return 0;
    }
    if (!a.Has("seed") || !a.Has("colours") || !(a.Has("empty") || a.Has("branches")))
        throw std::runtime_error("generate needs --plan, or --seed, --colours and --empty or --branches");
    roost_levels::LevelSpec wanted;
    wanted.colours = static_cast<int>(a.Int("colours", 2));
    wanted.empty = a.Has("empty") ? static_cast<int>(a.Int("empty", 1)) : static_cast<int>(a.Int("branches", 3)) - wanted.colours;
    wanted.minMoves = static_cast<int>(a.Int("min-moves", 1));
    wanted.maxMoves = static_cast<int>(a.Int("max-moves", 1000));
    wanted.rule = RuleFor(a, "");
    if (wanted.colours < 1 || wanted.colours > static_cast<int>(palette.size()))
        throw std::runtime_error(fmt::format("--colours must be 1..{} (the bird catalogue)", palette.size()));
    if (wanted.empty < 0 || wanted.colours + wanted.empty > Puzzle::MoveRules::MAX_BRANCHES)
        throw std::runtime_error(fmt::format("branches must be at most {} and no fewer than the colours",
                                             Puzzle::MoveRules::MAX_BRANCHES));
    auto seed = static_cast<std::uint64_t>(a.Int("seed", 1));
    int count = static_cast<int>(a.Int("count", 1));
    std::vector<PlannedLevel> plan;
    for (int i = 0; i < count; ++i) plan.push_back({wanted, roost_levels::MixSeed(seed, static_cast<std::uint64_t>(i) + 1)});
    auto levels = GenerateAll(plan, palette, Jobs(a), "generating");
    if (a.Has("out")) WriteSeries(a.Get("out"), levels);
    else std::fputs(SeriesText(levels).c_str(), stdout);
    return 0;
}

// ---- validate --------------------------------------------------------------------------

int Validate(const Args& a) {
    if (a.positional.size() != 1) throw std::runtime_error("validate needs one series file");
    const std::string& file = a.positional[0];
    SolveRule rule = RuleFor(a, file);
    auto rows = LoadSeries(file);
    Progress progress("validating", static_cast<int>(rows.size()));
    auto start = std::chrono::steady_clock::now();
    auto check = Puzzle::CheckSeries(rows, rule, Puzzle::LevelRules::BirdColourIds(), Jobs(a),
                                     static_cast<std::size_t>(a.Int("max-states", 20'000'000)),
                                     [&](int done, int) { progress.Update(done); });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& p : check.problems)
        std::printf("%s: level %d (row %d): %s\n", file.c_str(), p.level, p.row, p.message.c_str());
    std::set<int> badRows;
    for (const auto& p : check.problems) badRows.insert(p.row);
    std::printf("%s: %zu levels, %zu failing, %s rule (%.2f s, %llu states)\n", file.c_str(), rows.size(), badRows.size(),
                RuleName(rule), seconds, static_cast<unsigned long long>(check.explored));
    return check.ok() ? 0 : 1;
}

// ---- report ----------------------------------------------------------------------------

struct ReportRow {
    int lv = 0, colours = 0, branches = 0, empty = 0, moves = -1;
    bool minimal = false;
};

std::string Svg(const std::vector<ReportRow>& rows, const std::string& title) {
    const double W = 960, H = 420, left = 56, right = 24, top = 40, bottom = 48;
    int maxMoves = 1;
    for (const auto& r : rows) maxMoves = std::max(maxMoves, r.moves);
    maxMoves = (maxMoves + 4) / 5 * 5;
    double n = std::max<double>(1, static_cast<double>(rows.size()) - 1);
    auto x = [&](double i) { return left + (W - left - right) * i / n; };
    auto y = [&](double v) { return H - bottom - (H - top - bottom) * v / maxMoves; };
    std::string s = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"15\">{3}</text>\n",
        W, H, left, title);
    for (int v = 0; v <= maxMoves; v += 5)
        s += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#ddd\"/>"
                         "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
                         left, W - right, y(v), left - 6, y(v) + 4, v);
    int step = rows.size() > 200 ? 50 : rows.size() > 50 ? 10 : 5;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].lv % step == 0 || i == 0)
            s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(static_cast<double>(i)),
                             H - bottom + 18, rows[i].lv);
    s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n", (W + left) / 2, H - 10);
    s += fmt::format("<text x=\"16\" y=\"{}\" transform=\"rotate(-90 16 {})\" text-anchor=\"middle\">moves</text>\n",
                     (H) / 2, H / 2);
    auto polyline = [&](auto value, const char* colour, double width) {
        std::string pts;
        for (std::size_t i = 0; i < rows.size(); ++i)
            pts += fmt::format("{:.1f},{:.1f} ", x(static_cast<double>(i)), y(value(rows[i])));
        return fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" points=\"{}\"/>\n", colour, width, pts);
    };
    s += polyline([](const ReportRow& r) { return static_cast<double>(std::max(r.moves, 0)); }, "#c0392b", 1.5);
    s += polyline([](const ReportRow& r) { return static_cast<double>(r.colours); }, "#2e86c1", 1.5);
    s += fmt::format("<text x=\"{0}\" y=\"{1}\" fill=\"#c0392b\">shortest solution (moves)</text>"
                     "<text x=\"{0}\" y=\"{2}\" fill=\"#2e86c1\">colours</text>\n",
                     W - right - 200, top + 4, top + 20);
    s += "</svg>\n";
    return s;
}

int Report(const Args& a) {
    if (a.positional.size() != 1) throw std::runtime_error("report needs one series file");
    const std::string& file = a.positional[0];
    SolveRule rule = RuleFor(a, file);
    auto rows = LoadSeries(file);
    std::vector<ReportRow> out(rows.size());
    Progress progress("solving", static_cast<int>(rows.size()));
    std::atomic<int> done{0};
    std::mutex m;
    auto maxStates = static_cast<std::size_t>(a.Int("max-states", 4'000'000));
    ParallelFor(rows.size(), Jobs(a), [&](std::size_t i) {
        LevelData level = rows[i].Data();
        ReportRow r;
        r.lv = rows[i].Lv;
        r.branches = static_cast<int>(level.size());
        std::set<int> colours;
        for (const auto& b : level) {
            if (b.empty()) ++r.empty;
            colours.insert(b.begin(), b.end());
        }
        r.colours = static_cast<int>(colours.size());
        auto result = Puzzle::LevelSolver(rule).Solve(level, maxStates);
        if (result.solved()) {
            r.moves = static_cast<int>(result.moves.size());
            r.minimal = result.minimal;
        }
        out[i] = r;
        std::lock_guard lock(m);
        progress.Update(++done);
    });
    std::printf("%6s %8s %9s %6s %7s\n", "level", "colours", "branches", "empty", "moves");
    for (const auto& r : out) {
        std::string moves = r.moves < 0 ? "none" : fmt::format("{}{}", r.minimal ? "" : "~", r.moves);
        std::printf("%6d %8d %9d %6d %7s\n", r.lv, r.colours, r.branches, r.empty, moves.c_str());
    }
    if (a.Has("svg")) {
        std::ofstream svg(a.Get("svg"), std::ios::binary);
        svg << Svg(out, fmt::format("{} ({} rule): difficulty by level", fs::path(file).stem().string(), RuleName(rule)));
        if (!svg) throw std::runtime_error(fmt::format("cannot write {}", a.Get("svg")));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(kMainHelp, argc < 2 ? stderr : stdout);
        return argc < 2 ? kUsage : 0;
    }
    std::string command = argv[1];
    const std::map<std::string, std::pair<const char*, int (*)(const Args&)>> commands{
        {"solve", {kSolveHelp, Solve}},
        {"generate", {kGenerateHelp, Generate}},
        {"validate", {kValidateHelp, Validate}},
        {"report", {kReportHelp, Report}},
    };
    auto it = commands.find(command);
    if (it == commands.end()) {
        std::fprintf(stderr, "roost-levels: unknown command '%s'\n\n%s", command.c_str(), kMainHelp);
        return kUsage;
    }
    try {
        Args args = Parse(argc, argv, 2, {"help", "quiet"});
        if (args.Has("help")) {
            std::fputs(it->second.first, stdout);
            return 0;
        }
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        if (args.Has("assets")) engine::Resources::SetRoot(args.Get("assets"));
        else if (fs::exists(engine::Resources::DefaultRoot())) engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        else engine::Resources::SetRoot(ROOST_ASSETS_DIR);
        return it->second.second(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roost-levels %s: %s\n", command.c_str(), e.what());
        return kUsage;
    }
}
