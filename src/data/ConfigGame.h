#pragma once
// Build switches, read at start from the packaged assets/ConfigGame.json (a member left out
// keeps the value below). The ones with a remote key (data/RemoteValues.h) are overwritten once
// by remote configuration.
#include "engine/core/Json.h"

namespace Consts {

struct ConfigGame {
    static inline bool EnableAnalytics = true;
    static inline bool EnableAds = true;
    static inline bool EnableRemoteConfig = true;
    /// Starts the outside services at all.
    static inline bool EnableFCM = true;

    static inline int LatestVersionCode = 1;
    static inline bool ShowInterWhenClickButton = false;
    static inline int LevelStartCheckInternet = 5;
    static inline bool CheckOnlyInternetReachAbility = true;
    static inline bool EnableCrossPromo = true;
    static inline int LevelForStartShowCrossPromo = 5;

    /// Reads assets/ConfigGame.json (once per call); a missing file keeps every value, a member
    /// of the wrong type keeps its value and is logged.
    static void Load();
    /// The same from a parsed object.
    static void Apply(const engine::Json& json);
};

}  // namespace Consts
