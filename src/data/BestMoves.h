#pragma once
// The player's fewest moves per won level, per series: {"classic":{"<index>":moves},
// "challenge":{...}}, the index being the stored (zero-based) level index, and beside them
// "boards": {"classic":{"<index>":"<fingerprint>"},...}, the board each best was won on. A
// record of its own, stored under "BestMoves" as soon as a win improves it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EMode.h"

class BestMoves {
public:
    /// The fewest moves a level was won in, or nothing when it never was.
    std::optional<int> Of(EMode mode, int levelIndex) const;
    /// Keeps `moves` when it beats the record; true when it did (a first win counts). `board`
    /// (the level's fingerprint) is kept with it.
    bool Record(EMode mode, int levelIndex, int moves, const std::string& board = {});
    /// The board a best was won on, when known.
    std::optional<std::string> BoardOf(EMode mode, int levelIndex) const;

    /// A best won on another board than the level has now is dropped: `now` gives the level's
    /// fingerprint (nothing: no such level), `before` that of the series shipped before
    /// fingerprints were kept, for a best that has none. A kept best takes the board it is for.
    /// Returns whether the record changed.
    using Boards = std::function<std::optional<std::string>(int levelIndex)>;
    bool ForgetChangedBoards(EMode mode, const Boards& now, const Boards& before);

    std::string ToJsonText() const;
    /// Nothing when the text is not a JSON object; an entry that is not a level index with a
    /// positive move count is skipped and listed in `problems`.
    static std::optional<BestMoves> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

private:
    std::map<int, int>& Series(EMode mode) { return mode == EMode::Challenge ? _challenge : _classic; }
    const std::map<int, int>& Series(EMode mode) const { return mode == EMode::Challenge ? _challenge : _classic; }
    std::map<int, std::string>& BoardSeries(EMode mode) { return mode == EMode::Challenge ? _challengeBoards : _classicBoards; }
    const std::map<int, std::string>& BoardSeries(EMode mode) const {
        return mode == EMode::Challenge ? _challengeBoards : _classicBoards;
    }
    std::map<int, int> _classic, _challenge;
    std::map<int, std::string> _classicBoards, _challengeBoards;
};
