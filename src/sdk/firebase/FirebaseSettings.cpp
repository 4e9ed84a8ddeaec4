/*
 * Holds the app and remote config settings as two process-wide objects and fills them from one
 * asset and an environment variable. The public settings() accessors load on first use and then
 * return the raw object, while the loader writes to the raw objects directly. Changes made through
 * the returned references last until the next LoadSettings overwrites them.
 */
#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfig.h"
#include "sdk/firebase/SettingsStore.h"

namespace firebase {

namespace detail {

// Returns the object without loading anything, so LoadSettings can fill it without going back
// through settings().
FirebaseAppSettings& RawAppSettings() {
    static FirebaseAppSettings s;
    return s;
}

remote_config::RemoteConfigSettings& RawRemoteConfigSettings() {
    static remote_config::RemoteConfigSettings s;
    return s;
}

void EnsureSettingsLoaded() {
    static bool loaded = false;
    if (loaded) return;
    // Set before loading, so a nested call returns at once instead of loading again. A failed load
    // is not retried by itself.
    loaded = true;
    FirebaseApp::LoadSettings();
}

}  // namespace detail

FirebaseAppSettings& FirebaseApp::settings() {
    detail::EnsureSettingsLoaded();
    return detail::RawAppSettings();
}

// The stand-in's settings asset "sdk/FirebaseSettings"; ROOST_REMOTE_CONFIG overrides the source
// of remote values (a file or an address).
void FirebaseApp::LoadSettings() {
    namespace rc = remote_config;
    if (auto json = engine::Resources::LoadJson("sdk/FirebaseSettings"); json && json->is_object()) {
        // A value of the wrong type makes the JSON library throw. Fields assigned before that
        // point keep their new values and the rest stay as they were.
        try {
            FirebaseAppSettings& app = detail::RawAppSettings();
            // A missing status goes back to Available and a missing forceFetch to none, whereas
            // the other missing fields keep their current values.
            app.dependencyStatus = DependencyStatusFromString(json->value("dependencyStatus", "Available"));
            app.latencySeconds = json->value("latencySeconds", app.latencySeconds);
            if (auto it = json->find("remoteConfig"); it != json->end() && it->is_object()) {
                rc::RemoteConfigSettings& r = detail::RawRemoteConfigSettings();
                r.source = it->value("source", r.source);
                r.latencySeconds = it->value("latencySeconds", r.latencySeconds);
                r.timeoutSeconds = it->value("timeoutSeconds", r.timeoutSeconds);
                r.forceFetch = rc::ForcedFetchFromString(it->value("forceFetch", std::string("none")));
                r.throttleSeconds = it->value("throttleSeconds", r.throttleSeconds);
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Firebase settings cannot be read: ") + e.what());
        }
    }
    // Applied last and outside the try block, so it wins over the asset even when that is absent
    // or malformed. An empty variable counts as unset.
    if (const char* source = std::getenv("ROOST_REMOTE_CONFIG"); source && *source)
        detail::RawRemoteConfigSettings().source = source;
}

}  // namespace firebase
