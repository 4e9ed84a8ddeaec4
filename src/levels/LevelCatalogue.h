#pragma once
// The level catalogue: both numbered series, loaded once on the first question asked of them
// from their packaged sheet assets, or from the remote replacement texts of the game
// configuration when those are set by then. Holding the catalogue loads nothing, so it can be
// handed out before remote configuration has arrived. A remote text that cannot be read, or whose levels the board could
// not build, is refused whole (logged) and the packaged series is kept.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "levels/LevelRow.h"
#include "levels/LevelData.h"
#include "levels/sheetdata/SheetAsset.h"

namespace Puzzle {

class LevelCatalogue {
public:
    /// The one catalogue of the process (the composition root hands it out).
    static LevelCatalogue& Instance();
    /// A catalogue of its own; like the process's one it reads the series on the first question.
    LevelCatalogue() = default;

    int NumberClassicLevel() const { return Loaded()._numberClassicLevel; }
    int NumberChallengeLevel() const { return Loaded()._numberChallengeLevel; }
    /// The first row numbered `level`, or nothing.
    std::optional<LevelRow> ClassicLevelData(int level) const;
    std::optional<LevelRow> ChallengeLevelData(int level) const;
    /// The level data of that row; empty for a level that does not exist.
    LevelData GetClassicLevelData(int level) const;
    LevelData GetChallengeLevelData(int level) const;

    /// Reads a packaged level series asset ("levels/<name>.json"): one "Level" sheet of
    /// LevelRow rows. Not yet deserialized.
    static SheetAsset LoadLevelAsset(const std::string& name);
    /// A short text that tells boards apart: an FNV-1a hash, in hex, of the branches as written
    /// (colour ids bottom first, "x" for an empty branch).
    static std::string BoardFingerprint(const LevelData& level);
    /// The fingerprint of a level of a series by its stored (zero-based) index; nothing past the end.
    std::optional<std::string> ClassicBoard(int index) const;
    std::optional<std::string> ChallengeBoard(int index) const;
    /// The fingerprints of the series shipped before fingerprints were kept with the player's
    /// bests (levels/EarlierBoards), by stored index; empty when the file is missing.
    static std::vector<std::string> EarlierBoards(const char* series);

    /// Why a series of rows cannot stand in for a packaged one, or nothing.
    static std::optional<std::string> WhyUnplayable(const std::vector<LevelRow>& rows, const std::set<int>& colourIds);

private:
    /// The catalogue with both series read (on the first call).
    const LevelCatalogue& Loaded() const;
    void ImportGameDataAsset() const;
    static std::vector<LevelRow> ImportSeries(SheetAsset& asset, const std::string& custom, const char* series);
    static std::optional<LevelRow> Find(const std::vector<LevelRow>& rows, int level);

    // Read on the first question (the lazy part of construction, hence mutable).
    mutable SheetAsset _classicDataAsset;
    mutable SheetAsset _challengeDataAsset;
    mutable std::vector<LevelRow> _classicLevelDB;
    mutable std::vector<LevelRow> _challengeLevelDB;
    mutable int _numberClassicLevel = 0;
    mutable int _numberChallengeLevel = 0;
    mutable bool _loaded = false;
};

}  // namespace Puzzle
