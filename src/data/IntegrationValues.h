#pragma once
// Class-wide copies of the integration settings, filled at start by IntegrationSettingManager
// (the ad and rating frequencies go to GameConfig, with the rest of the configuration).
#include <string>
#include <vector>

#include "data/AdKeyEntity.h"

struct IntegrationValues {
    static inline AdKeyEntity MaxKey;
    static inline AdKeyEntity AdmobKey;

    /// The AppLovin MAX session: its user id and the advertising ids of test devices (none in
    /// a build for players).
    struct Max {
        static inline std::string UserId;
        static inline std::vector<std::string> TestDevices;
    };
    struct General {
        static inline std::string PackageNameIOS;
        static inline std::string LinkPolicy;
        /// The desktop store page; empty: the mobile market link (which a desktop refuses).
        static inline std::string StoreUrl;
        static inline std::string ProbeUrl;
        static inline std::string ProbeMarker;
    };
    struct Debugging {
        static inline bool EnableDebug = false;
        static inline bool EnableButtonDebug = false;
        static inline bool EnableDebugLog = false;
        static inline bool EnableFPS = false;
    };
};
