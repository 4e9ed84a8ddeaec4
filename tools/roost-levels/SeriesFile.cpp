/*
 * Turns the JSON text of a level series into rows and back. Reading passes the bytes through a
 * depth check, a parse and a check of the sheets, each throwing UsageError on failure. A
 * cell-by-cell check then only collects problems, so a series with odd cells is not refused on
 * their account alone. Puzzle's own reader comes last and supplies the rows. Writing gives one
 * level per line under a sheet that names the rule.
 */
#include "SeriesFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "levels/LevelRules.h"
#include "levels/MoveRules.h"

namespace roost_levels {

using Puzzle::SolveRule;

const char* RuleName(SolveRule rule) { return rule == SolveRule::Classic ? "classic" : "challenge"; }

// The match is exact, case included; an unknown name gives nullopt and leaves the error to the
// caller.
std::optional<SolveRule> RuleFromName(const std::string& name) {
    if (name == "classic") return SolveRule::Classic;
    if (name == "challenge") return SolveRule::Challenge;
    return std::nullopt;
}

// Counts from 1 and in bytes, so a UTF-8 character of two bytes moves the column by two. An offset
// beyond the text stops at its end. For "{\n x" and offset 3 the newline resets the column and the
// space advances it, giving 2:2.
std::string Where(const std::string& text, std::size_t offset, const std::string& path) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("{}:{}:{}", path, line, column);
}

namespace {

bool IsDecimal(const std::string& s, bool allowSign) {
    // Steps over one leading minus if allowed, so an empty string and a lone "-" both fail the
    // next test.
    std::size_t i = allowSign && !s.empty() && s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Lets 3 and "3" count as the same cell; fractions, null, lists and objects have no cell text.
std::optional<std::string> CellText(const engine::Json& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_number_integer()) return cell.dump();
    return std::nullopt;
}

bool IsBranchColumn(const std::string& name) {
    // The length test comes first because the later ones read name[1]. Refusing a leading zero
    // rules out B0 and B01, so a branch has one spelling.
    if (name.size() < 2 || name[0] != 'B' || !IsDecimal(name.substr(1), false) || name[1] == '0') return false;
    int n = std::stoi(name.substr(1));
    return n >= 1 && n <= Puzzle::MoveRules::MAX_BRANCHES;
}

// What the game would misread in one row, in column order.
std::vector<std::string> RowProblems(const engine::Json& row) {
    std::vector<std::string> out;
    if (!row.is_object()) return {"the row is not an object"};
    if (!row.contains("Lv")) out.push_back("no level number (column Lv)");
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string& name = it.key();
        auto text = CellText(it.value());
        if (name == "Lv") {
            if (!text || !IsDecimal(*text, false))
                out.push_back(fmt::format("Lv reads {}, not a level number", it.value().dump()));
            continue;
        }
        if (!IsBranchColumn(name)) {
            out.push_back(fmt::format("unknown column '{}' (a level has the columns Lv and B1 to B{}); the game ignores it",
                                      name, Puzzle::MoveRules::MAX_BRANCHES));
            continue;
        }
        if (!text) {
            out.push_back(fmt::format("{} is {}, not a branch cell", name, it.value().dump()));
            continue;
        }
        // Must precede the comma test, since back() needs a non-empty string.
        if (text->empty() || *text == "x") continue;
        // getline yields no empty piece after a final comma, so "1,2," would pass the loop below
        // as 1 and 2. A doubled comma, as in "1,,2", does yield one and is caught there.
        if (text->back() == ',') {
            out.push_back(fmt::format("{} reads \"{}\": it ends in a comma", name, *text));
            continue;
        }
        std::stringstream ss(*text);
        std::string piece;
        while (std::getline(ss, piece, ','))
            if (!IsDecimal(piece, true)) {
                out.push_back(fmt::format("{} reads \"{}\": \"{}\" is not a colour id (a branch cell is x, or colour ids "
                                          "separated by commas)",
                                          name, *text, piece));
                break;
            }
    }
    return out;
}

}  // namespace

SeriesFile ParseSeriesFile(const std::string& text, const std::string& path) {
    SeriesFile file;
    file.path = path;
    if (!engine::JsonDepthWithin(text, 64)) throw UsageError(fmt::format("{}: the data nests too deeply", path));
    engine::Json root;
    try {
        root = engine::Json::parse(text);
    } catch (const engine::Json::parse_error& e) {
        // nlohmann's byte counts from 1 and points just past the offending character.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // Keeps the part after the first "; ", or the whole message if there is none.
        auto cut = what.find("; ");
        throw UsageError(fmt::format("{}: not JSON: {}", Where(text, at, path),
                                     cut == std::string::npos ? what : what.substr(cut + 2)));
    }
    if (!root.is_object() || !root.contains("Level"))
        throw UsageError(fmt::format("{}: not a level series (no \"Level\" sheet)", path));
    if (!root["Level"].is_array()) throw UsageError(fmt::format("{}: the \"Level\" sheet is not a list of rows", path));
    if (root.contains("Series")) {
        const auto& series = root["Series"];
        // Stays empty unless the sheet is a single object row with a text Rule, so a wrong shape
        // and an unknown name end in the same throw.
        std::string rule;
        if (series.is_array() && series.size() == 1 && series[0].is_object() && series[0].contains("Rule") &&
            series[0]["Rule"].is_string())
            rule = series[0]["Rule"].get<std::string>();
        file.rule = RuleFromName(rule);
        if (!file.rule)
            throw UsageError(fmt::format("{}: the \"Series\" sheet must hold one row with Rule classic or challenge", path));
    }
    const auto& levels = root["Level"];
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (auto& m : RowProblems(levels[i])) {
            // 0 stands for a row without a usable level number; the row's place, counted from 1,
            // still identifies it.
            int lv = 0;
            if (levels[i].is_object() && levels[i].contains("Lv")) {
                auto t = CellText(levels[i]["Lv"]);
                // At most eight digits, which keeps stoi within int.
                if (t && IsDecimal(*t, false) && t->size() < 9) lv = std::stoi(*t);
            }
            file.problems.push_back({static_cast<int>(i) + 1, lv, std::move(m)});
        }
    std::string error;
    auto rows = Puzzle::ReadSeriesText(text, &error);
    if (!rows) throw UsageError(fmt::format("{}: not a level series: {}", path, error));
    file.rows = std::move(*rows);
    return file;
}

SeriesFile LoadSeriesFile(const std::string& path) {
    // Binary mode keeps line endings as they are, so error positions refer to the file's real
    // bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(fmt::format("cannot read {}", path));
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseSeriesFile(ss.str(), path);
}

namespace {
std::string Cell(const std::vector<int>& branch) {
    if (branch.empty()) return "x";
    std::string s;
    for (std::size_t i = 0; i < branch.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(branch[i]);
    }
    return s;
}
}  // namespace

std::string SeriesText(const std::vector<Puzzle::LevelData>& levels, SolveRule rule) {
    // Doubled braces are fmt's escape for single ones; the closing text below is not formatted and
    // needs none.
    std::string out = fmt::format("{{\"Series\":[{{\"Rule\":\"{}\"}}],\n\"Level\":[\n", RuleName(rule));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::Json row = engine::Json::object();
        // Levels are numbered by their place in the vector, starting at 1.
        row["Lv"] = std::to_string(i + 1);
        for (std::size_t b = 0; b < levels[i].size(); ++b) row[fmt::format("B{}", b + 1)] = Cell(levels[i][b]);
        out += row.dump();
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace roost_levels
