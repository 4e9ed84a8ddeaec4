#pragma once
// Registers the current configuration as remote defaults, fetches and activates the remote
// values and writes them into GameConfig, all through the table of data/ConfigTable.h (the general
// group, then the game group). The main controller calls InitializeFirebase once the services are up.
// Every outcome ends with the fetch marked done, so the loading screen never waits forever.
#include "core/BaseController.h"
#include "sdk/firebase/RemoteConfig.h"

namespace Consts {
class GameConfig;
}

class RemoteConfigController : public BaseController {
public:
    /// The game group's holder; it must outlive the controller.
    explicit RemoteConfigController(Consts::GameConfig& config) : _config(config) {}

    /// The remote values have been applied, or will not come.
    bool _isFetchDone = false;
    /// The last fetch was still pending when it reported.
    bool _isPending = false;

    void Awake() override;

    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(const firebase::remote_config::FetchTask& fetchTask);

    /// Each reads its keys in order and stores each value at once; the first key that fails is
    /// logged with its error and the rest of that group keep their values. False on a failure.
    bool InitGeneralConfig();
    bool InitGameConfig();

    bool IsLoaded() const { return _isFetchDone; }
    void SetFetchDone(bool flag) { _isFetchDone = flag; }

    /// The general group of keys with their defaults (the current holder values), in order.
    firebase::remote_config::ConfigDefaults GeneralDefaults() const;

private:
    Consts::GameConfig& _config;
};
