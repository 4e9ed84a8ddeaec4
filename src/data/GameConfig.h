#pragma once
// The game's configuration, every value of it in one object: the tuning asset
// (assets/GameConfig.json, read on first use of Instance()), the build switches
// (assets/ConfigGame.json, read at start by LoadSwitches()), and the ad and rating frequencies
// copied from the integration settings at start. Remote configuration overwrites the values that
// have a remote key, once per run, after activation. data/ConfigTable.h lists every value: its
// stored name, where it comes from, its remote key, and who reads it.
#include <map>
#include <string>

#include "data/UnlockRequirementDictionary.h"
#include "engine/core/Json.h"

namespace Consts {

class GameConfig {
public:
    // The tuning asset (GameConfig.json).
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

    // The build switches (ConfigGame.json).
    bool EnableAnalytics = true;
    bool EnableAds = true;
    bool EnableRemoteConfig = true;
    /// Starts the outside services at all.
    bool EnableFCM = true;
    int LatestVersionCode = 1;
    bool ShowInterWhenClickButton = false;
    int LevelStartCheckInternet = 5;
    bool CheckOnlyInternetReachAbility = true;
    bool EnableCrossPromo = true;
    int LevelForStartShowCrossPromo = 5;

    // The ad and rating frequencies (from the integration settings).
    int LevelStartForShowInterAd = 0;
    int WaitTimeBetweenShowInterAd = 0;
    int WaitTimeAfterShowVideoAd = 0;
    int WaitTimeBetweenShowOpenAd = 0;
    int RateShowRewardInter = 0;
    int FirstLevelShowRate = 0;
    int NumberLevelBetweenShowRate = 0;
    bool EnableGDPR = false;

    /// The shared instance, with the tuning asset "GameConfig" read on first use (the
    /// constructor defaults, with an error logged, when the asset is missing or unreadable).
    static GameConfig& Instance();
    /// Forgets the shared instance, switches and frequencies too; the next Instance() reads the
    /// tuning asset again.
    static void ResetInstance();
    /// A configuration with the packaged tuning read now, separate from the shared one (the
    /// constructor defaults, with an error logged, when the asset is missing or unreadable).
    static GameConfig FromAsset();

    /// The tuning asset's JSON (its members in stored order) and back; unknown members are
    /// ignored and a member of the wrong type keeps its default (with a warning).
    engine::Json ToJson() const;
    static GameConfig FromJson(const engine::Json& json);

    /// Reads the build switches from assets/ConfigGame.json (once per call); a missing file
    /// keeps every value, a member of the wrong type keeps its value and is logged.
    void LoadSwitches();
    /// The same from a parsed object.
    void ApplySwitches(const engine::Json& json);
};

}  // namespace Consts
