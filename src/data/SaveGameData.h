#pragma once
// Statistics, skin ownership and selections, free helper allowances. Plain fields changed in
// place by their users; written when the application goes to the background or quits.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AdUnlockCount.h"
#include "core/DateTime.h"

class SaveGameData {
public:
    /// A new record; the free allowances come from the game configuration.
    SaveGameData();

    int NumLevelCompleted = 0;
    int NumChallengeCompleted = 0;
    int NumVideoAdView = 0;
    int NumInterAdView = 0;
    int UserActiveSession = 0;
    int UserActiveDay = 0;
    DateTime LastActiveDateTime;  // the minimum value until the first start
    int selectedBranch = 0;
    std::vector<int> unlockedBranchs;
    AdUnlockCount BranchUnlockCount;
    int selectedBackground = 0;
    std::vector<int> unlockBackgrounds;
    AdUnlockCount BackgroundUnlockCount;
    int selectedBirdSkin = 0;
    std::vector<int> unlockBirdSkins;
    AdUnlockCount BirdSkinUnlockCount;
    int freeBranch = 0;
    int freeShuffle = 0;
    int freeUndo = 0;
    /// Stage index 0..2; no game rule reads it.
    int currentStage = 0;
    /// The first start of the game scene goes straight into a level.
    bool isFirstLoad = true;
    /// The challenge-mode announcement has been shown.
    bool unlockChallenge = false;

    std::string ToJsonText() const;
    /// As UserData::Parse; a LastActiveDateTime that is not ISO 8601 is a problem too.
    static std::optional<SaveGameData> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

private:
    /// The stored members in stored order.
    static auto Fields();
};
