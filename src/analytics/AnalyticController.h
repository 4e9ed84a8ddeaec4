#pragma once
// Every measurement the game reports goes through here. An event fans out to the analytics
// service (Firebase Analytics) with typed parameters and to the attribution service
// (AppsFlyer) with the same values as texts, and a readable line goes to the debug console.
//
// Gates, read at every call: nothing at all happens while GameConfig::EnableAnalytics is off;
// the analytics service and the console line need `ServicesUp` (the main controller connects it
// to its IsFirebaseInitialized; unset, they stay off), the attribution service does not. A
// client that refuses an event (for instance a position that was never set) ends that event
// alone, with one warning naming the event and the cause.
//
// Events marked "day, session" carry SaveGameData.UserActiveDay and UserActiveSession as read
// at the moment of logging.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "analytics/AnalyticEvents.h"
#include "core/BaseController.h"
#include "core/EMode.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/firebase/FirebaseAnalytics.h"

class DataManager;

class AnalyticController : public BaseController {
public:
    /// The player's day and session counts come from `records`, which must outlive it.
    explicit AnalyticController(const DataManager& records) : _records(records) {}

    using Parameter = firebase::analytics::Parameter;
    /// Entries in the order given.
    using StringMap = std::vector<std::pair<std::string, std::string>>;
    using Value = std::variant<bool, int, std::int64_t, double, std::string>;
    using ObjectMap = std::vector<std::pair<std::string, Value>>;

    /// Where the current rewarded ad was requested; unset until a requester sets it.
    std::optional<std::string> AdVideoPositionName;
    /// Where the current interstitial was requested; unset until a requester sets it.
    std::optional<std::string> AdInterPositionName;
    /// The rewarded ad on screen is a rewarded interstitial (else a rewarded video).
    bool IsRewardUseInterAd = false;
    /// Whether the analytics service has started; read at every event. Connected from above.
    std::function<bool()> ServicesUp;

    void Start() override;

    // Both services.
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view paramName, int value);
    void LogEvent(std::string_view eventName, std::string_view paramName, std::int64_t value);
    void LogEvent(std::string_view eventName, std::string_view paramName, double value);
    void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view value);
    void LogEvent(std::string_view eventName, const StringMap& parameters);
    // The analytics service alone, parameters unchanged.
    void LogEventFirebase(std::string_view eventName, const std::vector<Parameter>& parameters);
    // The attribution service alone. A null name or value sends an empty map.
    void LogAppsFlyerEvent(std::string_view eventName, const char* paramName, const Value* value);
    void LogAppsFlyerEvent(std::string_view eventName, const ObjectMap& parameters);
    void LogAppsFlyerEvent(std::string_view eventName, const StringMap& parameters);

    // The catalogue.
    void LogLoadingStart();                                                   // loading_start
    void LogFirstOpen();                                                      // campaign_first_open
    void LogLoadingEnd(int loadingTime);                                      // loading_end
    void LogGeneralUserActive(int day, int session);                          // general_user_active
    void LogCampaignDay(int day);                                             // campaign_day_<day>
    void LogCampaignSession(int session);                                     // campaign_session_<session>
    /// "Classic12" for classic level 12; day, session.
    void LogLevelStart(int level, EMode mode);                                // level_start
    /// The classic index at victory, as text; day, session.
    void LogLevelEnd(int level);                                              // level_end
    void LogTutorialBegin();                                                  // tutorial_begin
    void LogTutorialComplete();                                               // tutorial_complete
    /// A campaign milestone (complete level/challenge, ad views) with day, session.
    void LogCampaignEvent(std::string_view campaignName);
    void LogGameplayNext(int levelName);                                      // gameplay_next
    void LogGameplayMode(std::string_view gameMode);                          // gameplay_mode
    void LogSettingMusic(bool on);                                            // setting_music
    void LogSettingSound(bool on);                                            // setting_sound
    void LogSettingVibrate(bool on);                                          // setting_vibrate
    void LogRateShow(int ratePosition);                                       // rate_show
    void LogRateSubmit(int rateStar);                                         // rate_submit
    void LogRateNotNow();                                                     // rate_not_now
    void LogAcceptGDPR();                                                     // general_accept_gdpr
    void LogDeclineGDPR();                                                    // general_decline_gdpr
    void LogEconomySpend(std::string_view posName, std::string_view type, std::int64_t val);  // economy_spend
    void LogEconomyEarn(std::string_view posName, std::string_view type, std::int64_t val);   // economy_earn
    void LogCrossIconShow(std::string_view position, std::string_view package);              // cross_icon_show
    void LogCrossIconClick(std::string_view position, std::string_view package);             // cross_icon_click
    void LogBannerShow();                                                     // ad_banner_show
    void LogAdInterLoad(bool rs);                                             // ad_inter_load_success/failed
    void LogAdInterShow();                                                    // ad_inter_show
    void LogVideoAdLoad(bool isSuccess);                                      // ad_video_load_success/failed
    void LogShowVideoAd();                                                    // ad_video_show
    void LogRewardInterAdLoad(bool isSuccess);                                // ad_inter_reward_load_success/failed
    void LogShowRewardInterAd();                                              // ad_inter_reward_show
    /// ad_video_reward, or ad_inter_reward_rewarded while IsRewardUseInterAd.
    void LogWatchVideoAd(std::string_view rewardType, std::string_view positionName);
    void LogAppOpenShowAd(bool isSuccess);                                    // ad_open_show
    /// paid_ad_impression, analytics service only. May be called off the main thread.
    void LogPaidAdImpression(std::int64_t valueMicros, std::string_view currency, std::string_view precision,
                             std::string_view adUnitId, std::string_view network, double value);
    /// paid_ad_impression_max, analytics service only. May be called off the main thread.
    void LogPaidAdImpressionMax(std::string_view adFormat, double revenue);

    // Console only.
    /// "{k : v; k2 : v2}" ("{}" for an empty map, nothing without a map), then LogString.
    void LogDic(std::string_view eventName, const StringMap* map);
    void LogString(std::string_view eventName, std::string_view desc);

    /// The text an attribution map carries for a value.
    static std::string ToText(const Value& value);

private:
    const DataManager& _records;
    // One event: to the analytics service when `analytics` is given, to the attribution
    // service when `attribution` is given, then the console line.
    void Dispatch(std::string_view eventName, const std::vector<Parameter>* analytics,
                  const appsflyer::EventValues* attribution) noexcept;
    void Both(std::string_view eventName, const std::vector<Parameter>& parameters);
    void WithDayAndSession(std::string_view eventName, std::vector<Parameter> parameters);
    bool IsFirebaseUp() const;
};
