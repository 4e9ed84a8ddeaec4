/*
 * Turns level sheets into two lists of rows and answers questions about them by level number or
 * stored index. The first question goes through Loaded, which imports both series; each starts
 * from its packaged asset and may be replaced by a custom text from the configuration. A custom
 * text has to parse and pass every level check, or the packaged text is put back and read again.
 * Fingerprints are computed from the loaded rows on request, while those of earlier boards come
 * from a file of their own.
 */
#include "levels/LevelCatalogue.h"

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "levels/ResourceNames.h"
#include "levels/LevelRules.h"
#include "levels/sheetdata/TextCellConverter.h"
#include "levels/sheetdata/JsonSheetParser.h"

namespace Puzzle {

namespace {

constexpr const char* kLevelSheet = "Level";

/// The last 200 characters, not splitting a UTF-8 sequence.
std::string Tail(const std::string& text) {
    if (text.size() <= 200) return text;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves forward past them. A cut
    // on the last byte of a three-byte character drops that byte and returns 199 bytes.
    std::size_t start = text.size() - 200;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    return text.substr(start);
}

std::shared_ptr<const SheetParser> MakeSerializer() {
    return std::make_shared<JsonSheetParser>(std::make_shared<TextCellConverter>());
}

}  // namespace

LevelCatalogue& LevelCatalogue::Instance() {
    // Never deleted, so it can still be used while other static objects are being destroyed at
    // exit.
    static LevelCatalogue* _instance = new LevelCatalogue();  // lives for the rest of the process
    return *_instance;
}

const LevelCatalogue& LevelCatalogue::Loaded() const {
    if (!_loaded) {
        // Both series are imported once per catalogue; a custom text that arrives in the
        // configuration after this point has no effect on it.
        _loaded = true;
        ImportGameDataAsset();
    }
    return *this;
}

SheetAsset LevelCatalogue::LoadLevelAsset(const std::string& name) {
    // The sheet below names its row class by text, so the class is registered before any asset can
    // be read.
    LevelRow::Register();
    auto text = engine::Resources::LoadText(std::string(ResourceNames::LEVELS_BASE) + name);
    if (!text) engine::Log::Error(fmt::format("[QGDAsset] Level asset '{}' not found", name));
    // A missing file yields an asset with empty text, after the error is logged.
    return SheetAsset({SheetDesc(kLevelSheet, "LevelRow", Dimension::Rows)}, text.value_or(""));
}

std::optional<std::string> LevelCatalogue::WhyUnplayable(const std::vector<LevelRow>& rows, const std::set<int>& colourIds) {
    if (rows.empty()) return std::string("it holds no levels");
    std::vector<bool> seen(rows.size() + 1, false);
    for (const auto& row : rows) {
        // With n rows, each in 1..n and none repeated, every number occurs exactly once; rows
        // numbered 1, 2, 2 fail at the third. The range tests come first because they guard the
        // index into seen, which has one extra slot so that it can be indexed by level number.
        if (row.Lv < 1 || row.Lv > static_cast<int>(rows.size()) || seen[row.Lv])
            return fmt::format("its levels are not numbered 1 to {} (found level {})", rows.size(), row.Lv);
        seen[row.Lv] = true;
        if (auto why = LevelRules::WhyUnbuildable(row.Data(), colourIds)) return fmt::format("level {}: {}", row.Lv, *why);
    }
    return std::nullopt;
}

std::vector<LevelRow> LevelCatalogue::ImportSeries(SheetAsset& asset, const std::string& custom, const char* series) {
    auto serializer = MakeSerializer();
    if (custom.empty()) {
        // Packaged levels are taken as read; only a custom text goes through WhyUnplayable.
        asset.Init(nullptr, serializer);
        return asset.GetSheet<LevelRow>(kLevelSheet);
    }

    engine::Log::Info(fmt::format("=== We has custom {} level config", series));
    engine::Log::Info(Tail(custom));
    // Kept before the custom text overwrites it, as the fallback below needs it.
    std::string packaged = asset.CachedJsonData();
    asset.SetCachedJsonData(custom);

    // The remote text goes through the same reader; it replaces the series only if every
    // level in it is one the board can build.
    std::optional<std::string> refused;
    std::vector<LevelRow> rows;
    if (const SheetRead read = asset.Init(nullptr, serializer); !read) {
        refused = read.Describe();
    } else {
        rows = asset.GetSheet<LevelRow>(kLevelSheet);
        refused = WhyUnplayable(rows, LevelRules::BirdColourIds());
    }
    if (!refused) return rows;

    engine::Log::Error(fmt::format("=== Custom {} level config refused, keeping the packaged levels: {}", series, *refused));
    // The asset has already taken in the refused text, so it is rebuilt from the same sheet
    // descriptions and the packaged text, then read afresh.
    asset = SheetAsset(asset.Sheets(), std::move(packaged));
    asset.Init(nullptr, serializer);
    return asset.GetSheet<LevelRow>(kLevelSheet);
}

void LevelCatalogue::ImportGameDataAsset() const {
    const auto& config = Consts::GameConfig::Instance();
    _classicDataAsset = LoadLevelAsset(ResourceNames::CLASSIC_SERIES);
    _classicLevelDB = ImportSeries(_classicDataAsset, config.CustomClassicLevel, "classic");
    _numberClassicLevel = static_cast<int>(_classicLevelDB.size());

    _challengeDataAsset = LoadLevelAsset(ResourceNames::CHALLENGE_SERIES);
    _challengeLevelDB =
        ImportSeries(_challengeDataAsset, config.CustomChallengeLevel, "challenge");
    _numberChallengeLevel = static_cast<int>(_challengeLevelDB.size());
}

// Branches are joined by spaces and birds by commas, so {1,1}, {}, {2} is hashed as "1,1 x 2". Any
// change to this text or to the hash would stop new fingerprints from matching those stored
// earlier.
std::string LevelCatalogue::BoardFingerprint(const LevelData& level) {
    std::string text;
    for (const auto& branch : level) {
        if (!text.empty()) text += ' ';
        if (branch.empty()) text += 'x';
        for (std::size_t k = 0; k < branch.size(); ++k) {
            if (k) text += ',';
            text += std::to_string(branch[k]);
        }
    }
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return fmt::format("{:016x}", h);
}

std::optional<std::string> LevelCatalogue::ClassicBoard(int index) const {
    // Stored indexes start at 0 and level numbers at 1, so index 0 asks for level 1.
    if (index < 0 || index >= NumberClassicLevel()) return std::nullopt;
    return BoardFingerprint(GetClassicLevelData(index + 1));
}

std::optional<std::string> LevelCatalogue::ChallengeBoard(int index) const {
    if (index < 0 || index >= NumberChallengeLevel()) return std::nullopt;
    return BoardFingerprint(GetChallengeLevelData(index + 1));
}

std::vector<std::string> LevelCatalogue::EarlierBoards(const char* series) {
    std::vector<std::string> out;
    auto text = engine::Resources::LoadText(std::string(ResourceNames::LEVELS_BASE) + ResourceNames::EARLIER_BOARDS);
    if (!text) return out;
    // The last argument turns off exceptions: malformed text gives a discarded value, which is
    // tested next.
    auto root = engine::Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains(series) || !root[series].is_array()) {
        engine::Log::Error(fmt::format("[QGDAsset] {} holds no {} list", ResourceNames::EARLIER_BOARDS, series));
        return out;
    }
    // An entry that is not a string becomes an empty one instead of being skipped, since skipping
    // would shift every later board to the wrong index.
    for (const auto& board : root[series]) out.push_back(board.is_string() ? board.get<std::string>() : std::string());
    return out;
}

std::optional<LevelRow> LevelCatalogue::Find(const std::vector<LevelRow>& rows, int level) {
    for (const auto& row : rows)
        if (row.Lv == level) return row;
    return std::nullopt;
}

std::optional<LevelRow> LevelCatalogue::ClassicLevelData(int level) const { return Find(Loaded()._classicLevelDB, level); }
std::optional<LevelRow> LevelCatalogue::ChallengeLevelData(int level) const {
    return Find(Loaded()._challengeLevelDB, level);
}

LevelData LevelCatalogue::GetClassicLevelData(int level) const {
    auto row = ClassicLevelData(level);
    return row ? row->Data() : LevelData{};
}

LevelData LevelCatalogue::GetChallengeLevelData(int level) const {
    auto row = ChallengeLevelData(level);
    return row ? row->Data() : LevelData{};
}

}  // namespace Puzzle
