#pragma once
// Series files as a level designer writes and reads them. The game reads a series leniently
// (an unknown column is ignored, a cell that is not a number becomes 0); the tool reads the
// same file strictly, so that every such slip is named before the game shrugs it off.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "levels/LevelRow.h"
#include "levels/LevelSeriesCheck.h"
#include "levels/LevelSolver.h"

namespace roost_levels {

/// Bad usage or an unreadable input: the tool stops at once with exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// The request was understood but cannot be met: exit status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SeriesFile {
    std::string path;
    std::vector<Puzzle::LevelRow> rows;        ///< as the game reads them
    std::optional<Puzzle::SolveRule> rule;     ///< from the file's "Series" sheet, if it names one
    std::vector<Puzzle::SeriesProblem> problems;  ///< cells and columns the game would misread
};

/// Reads a series file. Throws UsageError when it cannot be read or is not a series at all
/// (bad JSON with its line and column, no "Level" sheet).
SeriesFile LoadSeriesFile(const std::string& path);
/// The same from text; `path` only names it in messages.
SeriesFile ParseSeriesFile(const std::string& text, const std::string& path);

/// "FILE:LINE:COLUMN" of a byte offset, for parse errors.
std::string Where(const std::string& text, std::size_t offset, const std::string& path);

/// The file text of a series: the rule in a one-row "Series" sheet (a sheet the game does not
/// read) and one level a line, so a change to one level is a one-line difference.
std::string SeriesText(const std::vector<Puzzle::LevelData>& levels, Puzzle::SolveRule rule);

const char* RuleName(Puzzle::SolveRule rule);
std::optional<Puzzle::SolveRule> RuleFromName(const std::string& name);

}  // namespace roost_levels
