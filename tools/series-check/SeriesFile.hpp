#pragma once
// Reads a level series file on its own terms: a JSON object whose "Level" sheet is an array of
// rows {"Lv": "1", "B1": "3,3,1,2", ..., "B12": "x"}, and an optional one-row "Series" sheet
// naming the rule. Everything the game would silently turn into 0 or drop is a problem here.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace seriescheck {

enum class Rule { Classic, Challenge };

const char* RuleName(Rule rule);
std::optional<Rule> ParseRule(const std::string& text);

// One level as written: branches bottom bird first, colour ids as in the file.
struct Level {
    int number = 0;                             // the row's Lv (0 when unreadable)
    std::vector<std::vector<int>> branches;
    std::vector<std::string> problems;          // why the level is not a valid level, if it is not
};

struct Series {
    std::string path;
    Rule rule = Rule::Classic;                  // the rule the checker applies
    std::optional<Rule> declaredRule;           // the file's own "Series" sheet, if any
    std::vector<Level> levels;                  // in file order
    std::vector<std::string> problems;          // faults of the file as a whole (numbering)
};

// The file cannot be checked at all (missing, not JSON, no "Level" array).
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Series ReadSeries(const std::string& path, Rule rule);
// The same from a text (tests); `name` stands in for the path in messages.
Series ParseSeries(const std::string& text, const std::string& name, Rule rule);

}  // namespace seriescheck
