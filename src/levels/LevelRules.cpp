/*
 * Checks level data without searching for a solution: colour counts decide validity, while branch
 * count, branch height and known colour ids decide whether the board can be built. The two checks
 * are independent, so a level can pass one and fail the other. The ids come from the bird
 * catalogue, and callers pass them in.
 */
#include "levels/LevelRules.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Puzzle {

std::optional<std::pair<int, int>> LevelRules::FirstInvalidColour(const LevelData& level) {
    std::map<int, int> counts;
    for (const auto& branch : level)
        for (int id : branch) ++counts[id];
    // The map is ordered, so the smallest offending id is reported: three birds of colour 2 and
    // five of colour 7 give {2, 3}. A level without birds has no counts and passes.
    for (const auto& [id, count] : counts)
        if (count != MoveRules::STACK_SIZE) return std::pair{id, count};
    return std::nullopt;
}

bool LevelRules::IsValid(const LevelData& level) { return !FirstInvalidColour(level); }

std::optional<std::string> LevelRules::WhyUnbuildable(const LevelData& level, const std::set<int>& colourIds) {
    if (level.size() > static_cast<std::size_t>(MoveRules::MAX_BRANCHES))
        return fmt::format("{} branches (at most {})", level.size(), MoveRules::MAX_BRANCHES);
    for (std::size_t b = 0; b < level.size(); ++b) {
        if (level[b].size() > static_cast<std::size_t>(MoveRules::STACK_SIZE))
            return fmt::format("branch {} holds {} birds (at most {})", b + 1, level[b].size(), MoveRules::STACK_SIZE);
        for (int id : level[b]) {
            if (id < 0) return fmt::format("branch {} has the negative colour id {}", b + 1, id);
            if (!colourIds.contains(id)) return fmt::format("branch {} has colour id {}, which has no bird", b + 1, id);
        }
    }
    return std::nullopt;
}

std::set<int> LevelRules::BirdColourIds() {
    std::set<int> ids;
    auto catalogue = engine::Resources::LoadJson("Birds/catalogue");
    if (!catalogue || !catalogue->is_object() || !catalogue->contains("colours") || !(*catalogue)["colours"].is_array()) {
        engine::Log::Error("Bird catalogue has no colour list; no colour id can be checked");
        return ids;
    }
    // Entries without an integer id are skipped. An empty result makes WhyUnbuildable reject every
    // level that has a bird.
    for (const auto& colour : (*catalogue)["colours"])
        if (colour.is_object() && colour.contains("id") && colour["id"].is_number_integer()) ids.insert(colour["id"].get<int>());
    return ids;
}

}  // namespace Puzzle
