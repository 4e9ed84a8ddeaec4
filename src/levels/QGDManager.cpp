/*
 * Reads a series of board levels from a JSON resource when the single instance is first asked for,
 * then hands out copies by one-based number. If no document or "levels" array is found, the count
 * stays 0 and any request ends in a warning and an empty level.
 */
#include "levels/QGDManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Puzzle {

QGDManager* QGDManager::Instance() {
    static QGDManager instance;
    return &instance;
}

// A small series of board levels until the packaged sheets are read here.
QGDManager::QGDManager() {
    auto doc = engine::Resources::LoadJson("levels/BoardTestSeries");
    if (!doc || !doc->contains("levels") || !(*doc)["levels"].is_array()) return;
    for (const auto& level : (*doc)["levels"]) {
        std::vector<std::vector<int>> branches;
        if (level.is_array())
            for (const auto& branch : level) {
                std::vector<int> ids;
                if (branch.is_array())
                    for (const auto& id : branch)
                        if (id.is_number_integer()) ids.push_back(id.get<int>());
                // An entry that is not an array is still added, as an empty branch, so the
                // branches after it keep their indexes.
                branches.push_back(std::move(ids));
            }
        _classicLevels.push_back(std::move(branches));
    }
}

int QGDManager::NumberClassicLevel() const { return static_cast<int>(_classicLevels.size()); }

std::vector<std::vector<int>> QGDManager::GetClassicLevelData(int level) const {
    if (level < 1 || level > NumberClassicLevel()) {
        engine::Log::Warning("No classic level " + std::to_string(level));
        return {};
    }
    return _classicLevels[static_cast<size_t>(level - 1)];
}

}  // namespace Puzzle
