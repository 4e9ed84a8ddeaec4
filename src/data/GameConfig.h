#pragma once
// The game tuning asset (assets/GameConfig.json), loaded on first use of Instance(). Remote
// configuration overwrites the fields that have a remote key (data/RemoteValues.h), once per
// run, after activation.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/UnlockRequirementDictionary.h"
#include "engine/core/Json.h"

namespace Consts {

class GameConfig {
public:
    int gemGiftFirstOpen = 0;
    int gemWinLevel = 25;
    int gemMultiplyByWatchAd = 4;
    bool EnableTime = false;
    /// Gates of the branch-selection interstitial by rule number: 0 delay in seconds after
    /// arming, 1 minimum active days, 2 minimum sessions, 3 minimum classic level number.
    std::map<int, int> TimeConfig;
    int TimeInterval = 30;
    int levelUnlockChallenge = 15;
    std::string CustomClassicLevel;  // sheet data text
    std::string CustomChallengeLevel;
    bool SwapBranchEachLevel = true;
    bool RandomBirdEachLevel = true;
    int LevelForSkipHelper = 1;
    int LevelForUndoHelper = 3;
    int LevelForBranchHelper = 5;
    int LevelForShuffleHelper = 7;
    int FreeBranch = 1;
    int FreeShuffle = 1;
    int FreeUndo = 5;
    UnlockRequirementDictionary BackgroundManagerConfig;
    UnlockRequirementDictionary BranchManagerConfig;
    UnlockRequirementDictionary BirdSkinManagerConfig;

    /// The shared instance, read from the packaged asset "GameConfig" on first use (the
    /// constructor defaults, with an error logged, when the asset is missing or unreadable).
    static GameConfig& Instance();
    /// Forgets the shared instance; the next Instance() reads the asset again.
    static void ResetInstance();
    /// A configuration read from the packaged asset now, separate from the shared one (the
    /// constructor defaults, with an error logged, when the asset is missing or unreadable).
    static GameConfig FromAsset();

    /// The asset's JSON (fields in declared order) and back; unknown members are ignored and a
    /// member of the wrong type keeps its default (with a warning).
    engine::Json ToJson() const;
    static GameConfig FromJson(const engine::Json& json);

private:
    /// The asset's members in stored order.
    static auto Fields();
};

}  // namespace Consts
