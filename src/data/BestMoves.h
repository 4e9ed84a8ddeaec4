#pragma once
// The player's fewest moves per won level, per series: {"classic":{"<index>":moves},
// "challenge":{...}}, the index being the stored (zero-based) level index. A record of its
// own, stored under "BestMoves" as soon as a win improves it.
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
    /// Keeps `moves` when it beats the record; true when it did (a first win counts).
    bool Record(EMode mode, int levelIndex, int moves);

    std::string ToJsonText() const;
    /// Nothing when the text is not a JSON object; an entry that is not a level index with a
    /// positive move count is skipped and listed in `problems`.
    static std::optional<BestMoves> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

private:
    std::map<int, int>& Series(EMode mode) { return mode == EMode::Challenge ? _challenge : _classic; }
    const std::map<int, int>& Series(EMode mode) const { return mode == EMode::Challenge ? _challenge : _classic; }
    std::map<int, int> _classic, _challenge;
};
