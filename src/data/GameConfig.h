#pragma once
// The game tuning asset (assets/GameConfig.json), loaded on first use of Instance(). Remote
// configuration overwrites the fields that have a remote key, once per run, after activation.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/UnlockRequirementDictionary.h"
#include "engine/core/Json.h"
#include "sdk/firebase/RemoteConfig.h"

namespace Consts {

class GameConfig {
public:
    int gemGiftFirstOpen = 0;                   // "gem_gift_first_open"
    int gemWinLevel = 25;                       // "gem_win_level"
    int gemMultiplyByWatchAd = 4;               // "gem_multiply_by_ads"
    bool EnableTime = false;                    // "enable_time"
    /// Gates of the branch-selection interstitial by rule number: 0 delay in seconds after
    /// arming, 1 minimum active days, 2 minimum sessions, 3 minimum classic level number.
    std::map<int, int> TimeConfig;              // "time_config"
    int TimeInterval = 30;                      // "time_interval"
    int levelUnlockChallenge = 15;              // "level_unlock_challenge"
    std::string CustomClassicLevel;             // "custom_classic_level", sheet data text
    std::string CustomChallengeLevel;           // "custom_challenge_level"
    bool SwapBranchEachLevel = true;            // "swap_branch_each_level"
    bool RandomBirdEachLevel = true;            // "random_bird_each_level"
    int LevelForSkipHelper = 1;
    int LevelForUndoHelper = 3;
    int LevelForBranchHelper = 5;
    int LevelForShuffleHelper = 7;
    int FreeBranch = 1;                         // "free_add_branch"
    int FreeShuffle = 1;                        // "free_shuffle"
    int FreeUndo = 5;                           // "free_undo"
    UnlockRequirementDictionary BackgroundManagerConfig;
    UnlockRequirementDictionary BranchManagerConfig;
    UnlockRequirementDictionary BirdSkinManagerConfig;

    /// The shared instance, read from the packaged asset "GameConfig" on first use (the
    /// constructor defaults, with an error logged, when the asset is missing or unreadable).
    static GameConfig& Instance();
    /// Forgets the shared instance; the next Instance() reads the asset again.
    static void ResetInstance();

    /// The game group of remote keys with their defaults (the current field values), in order.
    firebase::remote_config::ConfigDefaults DefaultConfigs() const;
    /// Reads the game keys in order; the first key that fails is logged with its error and it
    /// and the keys after it keep their values. False when a key failed.
    bool UpdateConfigsFromRemote(const firebase::remote_config::FirebaseRemoteConfig& remote);

    /// Remote ints arrive as 64-bit values; a field keeps the low 32 bits.
    static int ToInt32(std::int64_t value) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
    }

    /// "time_config": a JSON object of decimal rule numbers to integers. Nothing (and the reason
    /// in `error`) for any other text.
    static std::optional<std::map<int, int>> ParseTimeConfig(std::string_view text, std::string* error = nullptr);

    /// The asset's JSON (fields in declared order) and back; unknown members are ignored and a
    /// member of the wrong type keeps its default (with a warning).
    engine::Json ToJson() const;
    static GameConfig FromJson(const engine::Json& json);

private:
    /// The asset's members in stored order.
    static auto Fields();
};

}  // namespace Consts
