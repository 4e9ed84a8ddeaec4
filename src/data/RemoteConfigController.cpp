/*
 * Carries remote values into the game configuration through a chain of callbacks: defaults are
 * registered, a fetch starts, the fetched values are activated, and only then are both groups
 * written into _config. Each step is started by the completion of the one before, so the order
 * holds without blocking. The success, failure and pending outcomes all end by raising
 * _isFetchDone, which IsLoaded reports.
 */
#include "data/RemoteConfigController.h"

#include <cstdint>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/GameConfig.h"
#include "data/ConfigTable.h"
#include "engine/core/Log.h"

namespace rc = firebase::remote_config;

// With remote configuration switched off the fetch counts as done at once, so whoever polls
// IsLoaded does not wait for a callback.
void RemoteConfigController::Awake() {
    BaseController::Awake();
    if (!_config.EnableRemoteConfig) _isFetchDone = true;
}

rc::ConfigDefaults RemoteConfigController::GeneralDefaults() const {
    return config_table::Defaults(config_table::Group::General, _config);
}

void RemoteConfigController::InitializeFirebase() {
    rc::ConfigDefaults defaults = GeneralDefaults();
    for (auto& entry : config_table::Defaults(config_table::Group::Game, _config))
        defaults.push_back(std::move(entry));
    // Each callback tests its captured Ref before use, because the controller may be gone by the
    // time the service answers.
    engine::Ref<RemoteConfigController> self(this);
    rc::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(defaults, [self] {
        if (!self) return;
        engine::Log::Info("RemoteConfig configured and ready!");
        self->FetchDataAsync();
    });
}

void RemoteConfigController::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    engine::Ref<RemoteConfigController> self(this);
    // A cache age of zero: always a fresh fetch.
    rc::FirebaseRemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0), [self](const rc::FetchTask& task) {
        if (self) self->FetchComplete(task);
    });
}

void RemoteConfigController::FetchComplete(const rc::FetchTask& fetchTask) {
    if (fetchTask.IsCanceled) engine::Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted) engine::Log::Info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted) engine::Log::Info("Fetch completed successfully!");

    // The branch is chosen by the service's own record of the last fetch; the task's flags above
    // only select a log line.
    auto& remote = rc::FirebaseRemoteConfig::DefaultInstance();
    const rc::ConfigInfo& info = remote.Info();
    switch (info.LastFetchStatus) {
        case rc::LastFetchStatus::Success: {
            engine::Ref<RemoteConfigController> self(this);
            // GetValue sees fetched values only after activation, so both groups are applied
            // inside this callback. Their results are ignored: a bad general key does not stop the
            // game group, and the fetch is still marked done.
            remote.ActivateAsync([self](bool /*changed*/) {
                if (!self) return;
                self->InitGeneralConfig();
                self->InitGameConfig();
                self->_isFetchDone = true;
                engine::Log::Info(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                              rc::FormatTime(rc::FirebaseRemoteConfig::DefaultInstance().Info().FetchTime)));
            });
            break;
        }
        case rc::LastFetchStatus::Failure:
            switch (info.LastFetchFailureReason) {
                case rc::FetchFailureReason::Error: engine::Log::Info("Fetch failed for unknown reason"); break;
                case rc::FetchFailureReason::Throttled:
                    engine::Log::Info("Fetch throttled until " + rc::FormatTime(info.ThrottledEndTime));
                    break;
                case rc::FetchFailureReason::Invalid: break;
            }
            _isFetchDone = true;
            break;
        case rc::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            _isFetchDone = true;
            _isPending = true;
            break;
    }
}

bool RemoteConfigController::InitGeneralConfig() {
    return config_table::Apply(config_table::Group::General, rc::FirebaseRemoteConfig::DefaultInstance(),
                                _config);
}

bool RemoteConfigController::InitGameConfig() {
    return config_table::Apply(config_table::Group::Game, rc::FirebaseRemoteConfig::DefaultInstance(),
                                _config);
}
