/*
 * Turns the text of a series file into levels plus a list of what is wrong with them. ReadSeries
 * loads the bytes and hands them to ParseSeries, which stops with a ReadError only when no level
 * rows can be reached. Lesser faults are collected as text in the problems of the level or the
 * series, so one pass reports many of them. Each row goes through ReadRow for its form and then,
 * if that found nothing, through Validate for the rules of the board. Row numbering is checked
 * last, since it needs the rows together.
 */
#include "SeriesFile.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace seriescheck {
namespace {

constexpr int kMaxBranches = 12;
constexpr int kBranchSize = 4;

// Used for the Lv text only. Colour pieces go to Decimal untrimmed, so "3, 3" is reported as a
// problem while an Lv of " 7 " reads as 7.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A decimal integer written with digits only (no sign, no spaces), as a level designer means it.
std::optional<long> Decimal(const std::string& text) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the casts to int in ReadRow
    // lose nothing. Leading zeros pass: "007" reads as 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// The cell as text: a JSON string gives its contents, a number its written form.
std::optional<std::string> CellText(const nlohmann::json& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    // A negative number dumps with its sign, as "-3", and is then refused by Decimal. A fraction
    // such as 3.0 has no cell text at all.
    if (cell.is_number_integer() || cell.is_number_unsigned()) return cell.dump();
    return std::nullopt;
}

// Fills the level from one row and notes each fault without throwing. A bad cell adds no branch,
// so the branches may be incomplete whenever problems is not empty.
void ReadRow(const nlohmann::json& row, Level& level) {
    if (!row.is_object()) {
        level.problems.push_back("the row is not an object");
        return;
    }
    if (!row.contains("Lv")) {
        level.problems.push_back("no Lv column");
    } else {
        const auto text = CellText(row["Lv"]);
        const auto number = text ? Decimal(Trimmed(*text)) : std::nullopt;
        if (!number || *number < 1)
            level.problems.push_back("Lv reads " + row["Lv"].dump() + ", not a level number from 1");
        else
            level.number = static_cast<int>(*number);
    }
    // Gathers the column names that may occur, whether or not the row has them, so that the last
    // loop can report the others, such as "B13" or "b1".
    std::set<std::string> known{"Lv"};
    for (int column = 1; column <= kMaxBranches; ++column) {
        std::string name = "B";
        name += std::to_string(column);
        known.insert(name);
        if (!row.contains(name)) continue;
        const auto text = CellText(row[name]);
        if (!text) {
            level.problems.push_back(name + " is " + row[name].dump() + ", not a cell text");
            continue;
        }
        if (text->empty()) continue;  // an empty cell gives no branch
        // Unlike an empty cell, "x" adds a branch without birds. It counts as a place to move to,
        // so mixing up the two changes the puzzle.
        if (*text == "x") {
            level.branches.emplace_back();
            continue;
        }
        std::vector<int> branch;
        std::stringstream pieces(*text);
        std::string piece;
        bool readable = true;
        while (std::getline(pieces, piece, ',')) {
            const auto colour = Decimal(piece);
            if (!colour) {
                level.problems.push_back(name + " reads \"" + *text + "\": \"" + piece + "\" is not a colour id");
                readable = false;
                break;
            }
            branch.push_back(static_cast<int>(*colour));
        }
        // getline yields no last piece after a closing comma: "3,3," gives just 3 and 3. Without
        // the look at the last character it would pass as two birds. A gap in the middle, as in
        // "3,,1", already fails in Decimal.
        if (readable && (text->back() == ',' || branch.empty())) {
            level.problems.push_back(name + " reads \"" + *text + "\": an empty piece is not a colour id");
            readable = false;
        }
        if (readable) level.branches.push_back(std::move(branch));
    }
    for (const auto& [key, value] : row.items())
        if (!known.contains(key)) level.problems.push_back("unknown column " + key);
}

// Expects a level that ReadRow read without problems. With a cell left out, the colour counts
// below would blame colours for birds that were merely unreadable.
void Validate(Level& level) {
    if (static_cast<int>(level.branches.size()) > kMaxBranches)
        level.problems.push_back(std::to_string(level.branches.size()) + " branches (at most 12)");
    std::map<int, int> counts;
    for (std::size_t i = 0; i < level.branches.size(); ++i) {
        // The number in the message counts the branches that were added, not the columns: if B1 is
        // empty, the birds of B2 are branch 1.
        if (static_cast<int>(level.branches[i].size()) > kBranchSize)
            level.problems.push_back("branch " + std::to_string(i + 1) + " holds " +
                                     std::to_string(level.branches[i].size()) + " birds (at most 4)");
        for (int colour : level.branches[i]) ++counts[colour];
    }
    if (counts.empty()) level.problems.push_back("no birds");
    for (const auto& [colour, count] : counts)
        if (count != kBranchSize)
            level.problems.push_back("colour " + std::to_string(colour) + " occurs " + std::to_string(count) +
                                     " times (must be exactly 4)");
    // Fifteen colours fill a 4-bit slot of the solver's state; twelve branches never hold more.
    if (counts.size() > 15) level.problems.push_back("more than 15 colours");
}

// Converts a count of preceding bytes to line:column, both from 1. For "a\nb" and byte 2 the
// result is 2:1. Columns count bytes, so a multi-byte character advances the column by more than
// one.
std::string Where(const std::string& text, std::size_t byte) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

const char* RuleName(Rule rule) { return rule == Rule::Classic ? "classic" : "challenge"; }

// The match is exact, so "Classic" with a capital is unknown and gives nullopt.
std::optional<Rule> ParseRule(const std::string& text) {
    if (text == "classic") return Rule::Classic;
    if (text == "challenge") return Rule::Challenge;
    return std::nullopt;
}

Series ParseSeries(const std::string& text, const std::string& name, Rule rule) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1 while Where wants the number of bytes before the spot,
        // hence the minus one. Zero is kept as it is, because subtracting from it would wrap
        // around.
        throw ReadError(name + ":" + Where(text, error.byte == 0 ? 0 : error.byte - 1) + ": not JSON");
    }
    if (!root.is_object()) throw ReadError(name + ": not a JSON object of sheets");
    if (!root.contains("Level") || !root["Level"].is_array())
        throw ReadError(name + ": no \"Level\" sheet (an array of level rows)");

    Series series;
    series.path = name;
    series.rule = rule;
    if (root.contains("Series")) {
        const auto& sheet = root["Series"];
        if (sheet.is_array() && sheet.size() == 1 && sheet[0].is_object() && sheet[0].contains("Rule") &&
            sheet[0]["Rule"].is_string()) {
            // The declared rule is only recorded beside series.rule and does not replace it. An
            // unknown name leaves it empty and adds a problem.
            series.declaredRule = ParseRule(sheet[0]["Rule"].get<std::string>());
            if (!series.declaredRule)
                series.problems.push_back("the Series sheet names an unknown rule " + sheet[0]["Rule"].dump());
        } else {
            series.problems.push_back("the Series sheet is not one row with a Rule");
        }
    }

    for (const auto& row : root["Level"]) {
        Level level;
        ReadRow(row, level);
        if (level.problems.empty()) Validate(level);
        // Levels with problems are kept too, so an index in levels stays the row's position, which
        // the numbering check relies on.
        series.levels.push_back(std::move(level));
    }
    if (series.levels.empty()) series.problems.push_back("no levels");

    // The game finds level n by its Lv, so the rows must be numbered 1..N, each once, in order.
    for (std::size_t i = 0; i < series.levels.size(); ++i) {
        const int number = series.levels[i].number;
        // Number 0 marks an unreadable Lv, which ReadRow has already reported. Only the first
        // mismatch is noted, since one missing row shifts those after it: with 1, 2, 4, 5 the
        // message names row 3 alone.
        if (number != 0 && number != static_cast<int>(i) + 1) {
            series.problems.push_back("row " + std::to_string(i + 1) + " is numbered " + std::to_string(number) +
                                      " (rows must be numbered 1..N in order)");
            break;
        }
    }
    return series;
}

Series ReadSeries(const std::string& path, Rule rule) {
    // Binary mode keeps line ends as stored, so the positions reported by Where match the bytes of
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReadError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseSeries(text.str(), path, rule);
}

}  // namespace seriescheck
