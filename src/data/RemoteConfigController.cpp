/*
 * Drives remote configuration through a chain of callbacks: register defaults, fetch, activate,
 * then copy the values into the static holders. InitializeFirebase starts the chain and each later
 * step is begun by the completion of the one before. _isFetchDone is the signal to waiting code;
 * after a successful fetch it is raised only once both groups have been processed. When the fetch
 * fails or is still pending it is raised at once and the holders keep the values they had.
 * Callbacks hold an engine::Ref and test it, as the controller may be gone when they run.
 */
#include "data/RemoteConfigController.h"

#include <cstdint>

#include <fmt/format.h>

#include "data/ConfigGame.h"
#include "data/GameConfig.h"
#include "data/ISCONST.h"
#include "engine/core/Log.h"

namespace rc = firebase::remote_config;

void RemoteConfigController::Awake() {
    BaseController::Awake();
    // With remote configuration switched off no fetch result is to be waited for, so IsLoaded
    // answers true from the start.
    if (!Consts::ConfigGame::EnableRemoteConfig) _isFetchDone = true;
}

// Keys and value kinds must match InitGeneralConfig, which reads the int64 entries with LongValue
// and the bool entries with BooleanValue. A new key needs a line in both. The holders are read at
// the moment of the call, so settings copied into them later do not reach the defaults.
rc::ConfigDefaults RemoteConfigController::GeneralDefaults() {
    using Consts::ConfigGame;
    using R = ISCONST::RemoteConfig;
    return {
        {"latest_version_code", std::int64_t{0}},
        {"rate_show_inter_reward", std::int64_t{R::RateShowRewardInter}},
        {"first_time_show_inter", std::int64_t{R::LevelStartForShowInterAd}},
        {"show_inter_when_click_button", ConfigGame::ShowInterWhenClickButton},
        {"inter_frequency", std::int64_t{R::WaitTimeBetweenShowInterAd}},
        {"inter_video_frequency", std::int64_t{R::WaitTimeAfterShowVideoAd}},
        {"open_ads_frequency", std::int64_t{R::WaitTimeBetweenShowOpenAd}},
        {"first_level_show_rate", std::int64_t{R::FirstLevelShowRate}},
        {"frequency_level_show_rate", std::int64_t{R::NumberLevelBetweenShowRate}},
        {"enable_gdpr", R::EnableGDPR},
        {"enable_cross_promo", ConfigGame::EnableCrossPromo},
        {"level_show_cross_promo", std::int64_t{ConfigGame::LevelForStartShowCrossPromo}},
        {"level_start_check_internet", std::int64_t{ConfigGame::LevelStartCheckInternet}},
        {"check_only_internet_reach_ability", ConfigGame::CheckOnlyInternetReachAbility},
    };
}

void RemoteConfigController::InitializeFirebase() {
    rc::ConfigDefaults defaults = GeneralDefaults();
    // The game group follows the general one in a single list, because both are registered by one
    // SetDefaultsAsync call.
    for (auto& entry : Consts::GameConfig::Instance().DefaultConfigs()) defaults.push_back(std::move(entry));
    engine::Ref<RemoteConfigController> self(this);
    rc::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(defaults, [self] {
        if (!self) return;
        engine::Log::Info("RemoteConfig configured and ready!");
        // Fetching begins only here, after the defaults are in place, so a key the server does not
        // send still has a value to read.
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

    auto& remote = rc::FirebaseRemoteConfig::DefaultInstance();
    const rc::ConfigInfo& info = remote.Info();
    // The task state above is only logged; the stored fetch status decides what happens next.
    switch (info.LastFetchStatus) {
        case rc::LastFetchStatus::Success: {
            engine::Ref<RemoteConfigController> self(this);
            // Fetched values become readable only after activation, so the holders are filled
            // inside this callback. The changed flag is ignored, which means the values are
            // applied even if activation brought nothing new.
            remote.ActivateAsync([self](bool /*changed*/) {
                if (!self) return;
                self->InitGeneralConfig();
                self->InitGameConfig();
                // Set last, so code that sees IsLoaded finds the new values in place. The results
                // of the two calls above are not consulted: a group that stopped at a bad key
                // still counts as done.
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
            // Reached for every failure reason, so a throttled fetch releases the waiting code at
            // once instead of holding it until the throttle ends.
            _isFetchDone = true;
            break;
        case rc::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            _isFetchDone = true;
            // Tells this case apart from the others that also set _isFetchDone.
            _isPending = true;
            break;
    }
}

bool RemoteConfigController::InitGeneralConfig() {
    using Consts::ConfigGame;
    using R = ISCONST::RemoteConfig;
    const auto& remote = rc::FirebaseRemoteConfig::DefaultInstance();
    // Remote numbers are 64-bit while the holders are int, so each one passes through ToInt32.
    auto Long = [&](const char* key) { return Consts::GameConfig::ToInt32(remote.GetValue(key).LongValue()); };
    auto Bool = [&](const char* key) { return remote.GetValue(key).BooleanValue(); };
    try {
        // The right side is evaluated before the store, so a key that throws leaves its own field
        // untouched. If inter_frequency throws, the four keys before it already hold remote values
        // and the remaining fields keep their earlier ones.
        ConfigGame::LastestVersionCode = Long("latest_version_code");
        R::RateShowRewardInter = Long("rate_show_inter_reward");
        R::LevelStartForShowInterAd = Long("first_time_show_inter");
        ConfigGame::ShowInterWhenClickButton = Bool("show_inter_when_click_button");
        R::WaitTimeBetweenShowInterAd = Long("inter_frequency");
        R::WaitTimeAfterShowVideoAd = Long("inter_video_frequency");
        R::WaitTimeBetweenShowOpenAd = Long("open_ads_frequency");
        R::FirstLevelShowRate = Long("first_level_show_rate");
        R::NumberLevelBetweenShowRate = Long("frequency_level_show_rate");
        R::EnableGDPR = Bool("enable_gdpr");
        ConfigGame::LevelStartCheckInternet = Long("level_start_check_internet");
        ConfigGame::CheckOnlyInternetReachAbility = Bool("check_only_internet_reach_ability");
        ConfigGame::EnableCrossPromo = Bool("enable_cross_promo");
        ConfigGame::LevelForStartShowCrossPromo = Long("level_show_cross_promo");
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

bool RemoteConfigController::InitGameConfig() {
    // Runs after the general group whatever that one returned, so a bad general key does not block
    // the game values.
    return Consts::GameConfig::Instance().UpdateConfigsFromRemote(rc::FirebaseRemoteConfig::DefaultInstance());
}
