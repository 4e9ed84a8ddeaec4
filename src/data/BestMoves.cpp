/*
 * Keeps the lowest move count per level in two maps, one per series, and converts them to and from
 * JSON text. Parse drops bad entries one at a time, so a damaged member costs only itself and the
 * rest of the record survives.
 */
#include "data/BestMoves.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Json.h"

std::optional<int> BestMoves::Of(EMode mode, int levelIndex) const {
    const auto& series = Series(mode);
    auto it = series.find(levelIndex);
    if (it == series.end()) return std::nullopt;
    return it->second;
}

bool BestMoves::Record(EMode mode, int levelIndex, int moves) {
    if (levelIndex < 0 || moves < 0) return false;
    auto& series = Series(mode);
    // emplace inserts only when the level has no entry; otherwise `it` points at the standing
    // record. With 12 stored, 12 again returns false and 11 replaces it.
    auto [it, added] = series.emplace(levelIndex, moves);
    if (added) return true;
    if (moves >= it->second) return false;
    it->second = moves;
    return true;
}

std::string BestMoves::ToJsonText() const {
    engine::Json root = engine::Json::object();
    for (const auto& [name, series] : {std::pair{"classic", &_classic}, std::pair{"challenge", &_challenge}}) {
        engine::Json members = engine::Json::object();
        for (const auto& [index, moves] : *series) members[std::to_string(index)] = moves;
        root[name] = std::move(members);
    }
    return root.dump();
}

std::optional<BestMoves> BestMoves::Parse(std::string_view text, std::vector<std::string>* problems) {
    if (!engine::JsonDepthWithin(text, 8)) return std::nullopt;
    auto root = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    BestMoves record;
    for (const auto& [name, mode] : {std::pair{"classic", EMode::Classic}, std::pair{"challenge", EMode::Challenge}}) {
        if (!root.contains(name)) continue;
        const auto& series = root[name];
        if (!series.is_object()) {
            if (problems) problems->push_back(fmt::format("{} is not an object", name));
            continue;
        }
        for (auto it = series.begin(); it != series.end(); ++it) {
            int index = -1;
            const std::string& key = it.key();
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            // from_chars stops at the first character it cannot use: "12a" yields 12 with end
            // before the 'a', so end must reach the key's end. The value's type is tested before
            // get reads it, and the upper bound keeps the later narrowing to int exact.
            if (ec != std::errc{} || end != key.data() + key.size() || index < 0 || !it.value().is_number_integer() ||
                it.value().get<long long>() < 0 || it.value().get<long long>() > 1'000'000) {
                if (problems) problems->push_back(fmt::format("{} entry \"{}\" is not a level index with its moves", name, key));
                continue;
            }
            record.Series(mode)[index] = it.value().get<int>();
        }
    }
    return record;
}
