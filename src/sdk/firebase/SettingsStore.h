#pragma once
// Where the stand-in keeps its settings. They are read from the packaged asset on first use of
// either settings() accessor; LoadSettings() reads them again.
#include "sdk/firebase/FirebaseApp.h"

namespace firebase::remote_config {
struct RemoteConfigSettings;
}  // namespace firebase::remote_config

namespace firebase::detail {

FirebaseAppSettings& RawAppSettings();
remote_config::RemoteConfigSettings& RawRemoteConfigSettings();
void EnsureSettingsLoaded();

}  // namespace firebase::detail
