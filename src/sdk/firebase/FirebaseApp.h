#pragma once
// Stand-in for the Firebase app: the dependency check every Firebase service needs before use.
// Its result comes from the stand-in settings and arrives on the main thread after a latency.
#include <functional>
#include <string>

namespace firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string ToString(DependencyStatus status);
/// "Available", "UnavailableOther", ... ; nothing matches: UnavailableOther.
DependencyStatus DependencyStatusFromString(const std::string& text);

struct FirebaseAppSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double latencySeconds = 0.2;
};

class FirebaseApp {
public:
    /// The continuation runs on the main thread (through the current runtime's posted work).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    /// The stand-in's settings, read from the packaged asset "sdk/FirebaseSettings" on first use.
    static FirebaseAppSettings& settings();
    /// Reads the settings asset (if present) again; ROOST_REMOTE_CONFIG overrides the source.
    static void LoadSettings();
};

}  // namespace firebase
