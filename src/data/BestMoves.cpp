/*
 * Keeps the lowest move count per level for the classic and challenge modes, with the board it was
 * reached on, and turns both into JSON text and back. Counts and boards sit in separate maps under
 * the same level index: a count may lack its board, while a board without a count has no meaning.
 * Record adds results, and ForgetChangedBoards removes those whose level is no longer the same.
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

// True only when the record changed: with 12 stored, 12 and 15 return false and leave the board
// alone, while 11 replaces both.
bool BestMoves::Record(EMode mode, int levelIndex, int moves, const std::string& board) {
    if (levelIndex < 0 || moves < 0) return false;
    auto& series = Series(mode);
    // emplace leaves an existing entry as it is, so it->second is still the old best when compared
    // below.
    auto [it, added] = series.emplace(levelIndex, moves);
    if (!added && moves >= it->second) return false;
    it->second = moves;
    // The stored board belongs to the beaten result; with no new board to replace it, it has to
    // go.
    if (board.empty()) BoardSeries(mode).erase(levelIndex);
    else BoardSeries(mode)[levelIndex] = board;
    return true;
}

std::optional<std::string> BestMoves::BoardOf(EMode mode, int levelIndex) const {
    const auto& boards = BoardSeries(mode);
    auto it = boards.find(levelIndex);
    if (it == boards.end()) return std::nullopt;
    return it->second;
}

// Returns true when anything was removed or filled in, that is, when the record differs from
// before the call.
bool BestMoves::ForgetChangedBoards(EMode mode, const Boards& now, const Boards& before) {
    auto& series = Series(mode);
    auto& boards = BoardSeries(mode);
    bool changed = false;
    for (auto it = series.begin(); it != series.end();) {
        const int index = it->first;
        auto known = boards.find(index);
        // The board stored with the best decides; `before` is asked only for a best that has none.
        const std::optional<std::string> wonOn = known != boards.end() ? std::optional(known->second) : before(index);
        const std::optional<std::string> current = now(index);
        // A best stays only if both boards are known and equal. One won on "A" is dropped when the
        // level is now "B", and also when either board cannot be told.
        if (!current || !wonOn || *wonOn != *current) {
            boards.erase(index);
            // erase returns the next entry, so this path must skip the ++it below.
            it = series.erase(it);
            changed = true;
            continue;
        }
        // The best has just been matched through `before`; storing the board lets later calls
        // compare without it.
        if (known == boards.end()) {
            boards[index] = *current;
            changed = true;
        }
        ++it;
    }
    // A board with no best beside it tells nothing.
    for (auto it = boards.begin(); it != boards.end();)
        if (!series.count(it->first)) {
            it = boards.erase(it);
            changed = true;
        } else {
            ++it;
        }
    return changed;
}

std::string BestMoves::ToJsonText() const {
    engine::Json root = engine::Json::object();
    // Both modes are written even when empty, whereas "boards" and its modes appear only when they
    // hold something. Level 7 won in 12 moves becomes "7": 12, as JSON keys are text.
    for (const auto& [name, series] : {std::pair{"classic", &_classic}, std::pair{"challenge", &_challenge}}) {
        engine::Json members = engine::Json::object();
        for (const auto& [index, moves] : *series) members[std::to_string(index)] = moves;
        root[name] = std::move(members);
    }
    engine::Json boards = engine::Json::object();
    for (const auto& [name, series] : {std::pair{"classic", &_classicBoards}, std::pair{"challenge", &_challengeBoards}}) {
        if (series->empty()) continue;
        engine::Json members = engine::Json::object();
        for (const auto& [index, board] : *series) members[std::to_string(index)] = board;
        boards[name] = std::move(members);
    }
    if (!boards.empty()) root["boards"] = std::move(boards);
    return root.dump();
}

// Nothing is returned only when the text as a whole is unusable; a bad entry is reported, if
// `problems` is given, and skipped while the rest loads.
std::optional<BestMoves> BestMoves::Parse(std::string_view text, std::vector<std::string>* problems) {
    if (!engine::JsonDepthWithin(text, 8)) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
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
            // The whole key must be a number: "7" passes, "7a" stops early and "-1" is negative.
            // The count is checked as long long, 0 to 1,000,000, before it is narrowed to int.
            if (ec != std::errc{} || end != key.data() + key.size() || index < 0 || !it.value().is_number_integer() ||
                it.value().get<long long>() < 0 || it.value().get<long long>() > 1'000'000) {
                if (problems) problems->push_back(fmt::format("{} entry \"{}\" is not a level index with its moves", name, key));
                continue;
            }
            record.Series(mode)[index] = it.value().get<int>();
        }
    }
    if (root.contains("boards")) {
        const auto& boards = root["boards"];
        for (const auto& [name, mode] : {std::pair{"classic", EMode::Classic}, std::pair{"challenge", EMode::Challenge}}) {
            // Missing or misshapen boards are passed over without a report, and the counts read
            // above stay.
            if (!boards.is_object() || !boards.contains(name) || !boards[name].is_object()) continue;
            for (auto it = boards[name].begin(); it != boards[name].end(); ++it) {
                int index = -1;
                const std::string& key = it.key();
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                if (ec != std::errc{} || end != key.data() + key.size() || index < 0 || !it.value().is_string()) {
                    if (problems) problems->push_back(fmt::format("boards {} entry \"{}\" is not a level index with its board", name, key));
                    continue;
                }
                // No matching count is required here; ForgetChangedBoards later clears boards that
                // have none.
                record.BoardSeries(mode)[index] = it.value().get<std::string>();
            }
        }
    }
    return record;
}
