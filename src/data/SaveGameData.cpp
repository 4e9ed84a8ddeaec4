/*
 * Builds, writes and reads the saved progress record from a single table of keys and members.
 * Parse starts from a default-constructed record and overlays the stored members, so the
 * constructor also decides what an older text without some member yields.
 */
#include "data/SaveGameData.h"

#include "data/GameConfig.h"
#include "data/RecordFields.h"

SaveGameData::SaveGameData() {
    unlockedBranchs.reserve(5);
    // Id 0 is owned from the start, matching the selected ids that default to 0. A stored list
    // replaces this one entirely: reading [2,3] leaves 0 out.
    unlockedBranchs.push_back(0);
    unlockBackgrounds.reserve(5);
    unlockBackgrounds.push_back(0);
    unlockBirdSkins.reserve(3);
    unlockBirdSkins.push_back(0);
    const auto& config = Consts::GameConfig::Instance();
    // Copied once, so a later configuration change does not alter existing records.
    freeBranch = config.FreeBranch;
    freeShuffle = config.FreeShuffle;
    freeUndo = config.FreeUndo;
}

// The return type is deduced, so this definition must stay above its two callers. Renaming a key
// makes texts saved under the old name fall back to the default.
auto SaveGameData::Fields() {
    using record_fields::Field;
    using S = SaveGameData;
    return std::tuple{
        Field{"NumLevelCompleted", &S::NumLevelCompleted},
        Field{"NumChallengeCompleted", &S::NumChallengeCompleted},
        Field{"NumVideoAdView", &S::NumVideoAdView},
        Field{"NumInterAdView", &S::NumInterAdView},
        Field{"UserActiveSession", &S::UserActiveSession},
        Field{"UserActiveDay", &S::UserActiveDay},
        Field{"LastActiveDateTime", &S::LastActiveDateTime},
        Field{"selectedBranch", &S::selectedBranch},
        Field{"unlockedBranchs", &S::unlockedBranchs},
        Field{"BranchUnlockCount", &S::BranchUnlockCount},
        Field{"selectedBackground", &S::selectedBackground},
        Field{"unlockBackgrounds", &S::unlockBackgrounds},
        Field{"BackgroundUnlockCount", &S::BackgroundUnlockCount},
        Field{"selectedBirdSkin", &S::selectedBirdSkin},
        Field{"unlockBirdSkins", &S::unlockBirdSkins},
        Field{"BirdSkinUnlockCount", &S::BirdSkinUnlockCount},
        Field{"freeBranch", &S::freeBranch},
        Field{"freeShuffle", &S::freeShuffle},
        Field{"freeUndo", &S::freeUndo},
        Field{"currentStage", &S::currentStage},
        Field{"isFirstLoad", &S::isFirstLoad},
        Field{"unlockChallenge", &S::unlockChallenge},
    };
}

std::string SaveGameData::ToJsonText() const { return record_fields::ToJson(*this, Fields()).dump(); }

std::optional<SaveGameData> SaveGameData::Parse(std::string_view text, std::vector<std::string>* problems) {
    // {"freeUndo":"x"} still yields a record, with the configured allowance and one problem.
    return record_fields::Parse<SaveGameData>(text, problems, Fields());
}
