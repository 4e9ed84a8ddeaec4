/*
 * Turns game happenings into named events with parameters and sends them to Firebase Analytics and
 * AppsFlyer, echoing them to the log. The catalogue methods pick an event name and build
 * parameters, most of them going through LogEvent or WithDayAndSession into Both, which prepares
 * the AppsFlyer form and calls Dispatch, the one place that talks to the clients. The
 * Firebase-only and AppsFlyer-only methods enter Dispatch directly with the other side null. Ad
 * events also read the position names and the reward kind held on the controller, so those must be
 * set before the event is logged. Everything sits behind one configuration switch.
 */
#include "analytics/AnalyticController.h"

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"

using Consts::AnalyticEvents;
using firebase::analytics::FirebaseAnalytics;

namespace {

// Read from the configuration at each call and not cached, so a changed switch applies from the
// next event on.
bool AnalyticsOn() { return Consts::GameConfig::Instance().EnableAnalytics; }

// Gives nullopt for a value that holds no text, integer or double, which keeps "no value" distinct
// from an empty text. An integer 5 becomes "5".
std::optional<std::string> TextOf(const AnalyticController::Parameter::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return fmt::format("{}", *i);
    if (const auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    return std::nullopt;
}

// Keeps the order of the parameters and one entry for each: an unset value still sends its key,
// paired with nullopt.
appsflyer::EventValues AttributionMap(const std::vector<AnalyticController::Parameter>& parameters) {
    appsflyer::EventValues values;
    values.reserve(parameters.size());
    for (const auto& p : parameters) values.emplace_back(p.name(), TextOf(p.value()));
    return values;
}

// One parameter naming where an ad was requested; an unset position stays unset.
std::vector<AnalyticController::Parameter> Position(const char* name, const std::optional<std::string>& position) {
    // The optional is handed over whole. With no position set, the key reaches AttributionMap
    // without a value and the console prints it as "null".
    std::vector<AnalyticController::Parameter> params;
    params.emplace_back(name, position);
    return params;
}

// Every mode other than Challenge is reported as "Classic", so a new mode needs its own case here
// to be told apart.
const char* ModeName(EMode mode) { return mode == EMode::Challenge ? "Challenge" : "Classic"; }

}  // namespace

// Writes one line to the log only; no client receives an event from here.
void AnalyticController::Start() { LogString("Test analytics", ""); }

// An unset ServicesUp counts as Firebase being down; testing it first avoids calling an empty
// callable.
bool AnalyticController::IsFirebaseUp() const { return ServicesUp && ServicesUp(); }

std::string AnalyticController::ToText(const Value& value) {
    // The return type is spelled out because std::visit needs the same type from every
    // alternative, and the bool branch would otherwise yield a const char*.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else return fmt::format("{}", v);
        },
        value);
}

// A null pointer means that client is not addressed. At least one of the two must be set, since
// the console echo falls back to `analytics` when `attribution` is null. Being noexcept, it lets
// callers log in the middle of game code without handling a client's exception; parameters are
// built before the call, outside this try.
void AnalyticController::Dispatch(std::string_view eventName, const std::vector<Parameter>* analytics,
                                  const appsflyer::EventValues* attribution) noexcept {
    if (!AnalyticsOn()) return;
    try {
        // Asked once per event, so the Firebase send and the console echo below act on the same
        // answer.
        const bool firebaseUp = IsFirebaseUp();
        // With Firebase down the event is not queued here for later; the AppsFlyer send below
        // still goes ahead.
        if (analytics && firebaseUp) FirebaseAnalytics::LogEvent(eventName, *analytics);
        if (attribution) {
            appsflyer::AppsFlyer::AFLog("SendEvent", eventName);
            appsflyer::AppsFlyer::SendEvent(eventName, *attribution);
        }
        // The echo comes after the sends, so a line with the parameters means neither client
        // threw. It depends on Firebase being up even for an event meant for AppsFlyer alone.
        if (firebaseUp) {
            // The AppsFlyer form is already text and is reused when present; a Firebase-only event
            // is converted here just for the log.
            const appsflyer::EventValues shown = attribution ? *attribution : AttributionMap(*analytics);
            StringMap console;
            console.reserve(shown.size());
            for (const auto& [key, text] : shown) console.emplace_back(key, text.value_or("null"));
            LogDic(eventName, &console);
        }
    } catch (const std::exception& e) {
        // A client refused the event (an empty name, a parameter without a value): that event
        // is lost, the game and the next event go on.
        engine::Log::Warning(fmt::format("Analytics: event \"{}\" not sent: {}", eventName, e.what()));
    }
}

// The switch is tested here as well as in Dispatch, so that no map is built while analytics is
// off.
void AnalyticController::Both(std::string_view eventName, const std::vector<Parameter>& parameters) {
    if (!AnalyticsOn()) return;
    const appsflyer::EventValues attribution = AttributionMap(parameters);
    Dispatch(eventName, &parameters, &attribution);
}

// Takes the list by value because it appends to it: day and session follow the caller's
// parameters, read from the save data at the moment of logging. Callers must not add those two
// keys themselves.
void AnalyticController::WithDayAndSession(std::string_view eventName, std::vector<Parameter> parameters) {
    if (!AnalyticsOn()) return;
    const ::SaveGameData& save = _records.SaveGameData;
    parameters.emplace_back("day", save.UserActiveDay);
    parameters.emplace_back("session", save.UserActiveSession);
    Both(eventName, parameters);
}

// --- Generic events -----------------------------------------------------------------------

void AnalyticController::LogEvent(std::string_view eventName) { Both(eventName, {}); }

void AnalyticController::LogEvent(std::string_view eventName, std::string_view paramName, int value) {
    // The explicit std::int64_t selects the next overload; passing the plain int would call this
    // same method again without end.
    LogEvent(eventName, paramName, std::int64_t{value});
}

void AnalyticController::LogEvent(std::string_view eventName, std::string_view paramName, std::int64_t value) {
    if (!AnalyticsOn()) return;
    Both(eventName, {Parameter(std::string(paramName), value)});
}

void AnalyticController::LogEvent(std::string_view eventName, std::string_view paramName, double value) {
    if (!AnalyticsOn()) return;
    Both(eventName, {Parameter(std::string(paramName), value)});
}

void AnalyticController::LogEvent(std::string_view eventName, std::string_view paramName, std::string_view value) {
    if (!AnalyticsOn()) return;
    Both(eventName, {Parameter(std::string(paramName), std::string(value))});
}

// Entries are passed on in order and as text, so a number given as "7" reaches Firebase as a
// string, unlike with the integer overloads.
void AnalyticController::LogEvent(std::string_view eventName, const StringMap& parameters) {
    if (!AnalyticsOn()) return;
    std::vector<Parameter> list;
    list.reserve(parameters.size());
    for (const auto& [key, value] : parameters) list.emplace_back(key, value);
    Both(eventName, list);
}

// With Firebase down nothing happens at all: there is no AppsFlyer form to send and the echo is
// skipped.
void AnalyticController::LogEventFirebase(std::string_view eventName, const std::vector<Parameter>& parameters) {
    Dispatch(eventName, &parameters, nullptr);
}

void AnalyticController::LogAppsFlyerEvent(std::string_view eventName, const char* paramName, const Value* value) {
    if (!AnalyticsOn()) return;
    appsflyer::EventValues values;
    // The parameter is added only when both its name and its value are given; otherwise the event
    // goes out with no parameters.
    if (paramName && value) values.emplace_back(paramName, ToText(*value));
    Dispatch(eventName, nullptr, &values);
}

void AnalyticController::LogAppsFlyerEvent(std::string_view eventName, const ObjectMap& parameters) {
    if (!AnalyticsOn()) return;
    appsflyer::EventValues values;
    values.reserve(parameters.size());
    // ToText always yields a text, so no entry here is left without a value.
    for (const auto& [key, value] : parameters) values.emplace_back(key, ToText(value));
    Dispatch(eventName, nullptr, &values);
}

void AnalyticController::LogAppsFlyerEvent(std::string_view eventName, const StringMap& parameters) {
    if (!AnalyticsOn()) return;
    // Each text becomes a set optional, so an empty string is sent as an empty value and not as a
    // missing one.
    const appsflyer::EventValues values(parameters.begin(), parameters.end());
    Dispatch(eventName, nullptr, &values);
}

// --- The catalogue ------------------------------------------------------------------------

void AnalyticController::LogLoadingStart() { LogEvent(AnalyticEvents::LOADING_START); }

void AnalyticController::LogFirstOpen() { LogEvent(AnalyticEvents::CAMPAIGN_FIRST_OPEN); }

void AnalyticController::LogLoadingEnd(int loadingTime) {
    LogEvent(AnalyticEvents::LOADING_END, "loading_time", loadingTime);
}

void AnalyticController::LogGeneralUserActive(int day, int session) {
    // Goes through Both with the day and session it was given; WithDayAndSession would add the
    // same two keys a second time from the save data.
    Both(AnalyticEvents::GENERAL_USER_ACTIVE, {Parameter("day", day), Parameter("session", session)});
}

void AnalyticController::LogCampaignDay(int day) {
    // The day is part of the event name, not a parameter: day 3 logs the CAMPAIGN_DAY text
    // followed by "3", a separate event for each day.
    LogEvent(fmt::format("{}{}", AnalyticEvents::CAMPAIGN_DAY, day));
}

void AnalyticController::LogCampaignSession(int session) {
    LogEvent(fmt::format("{}{}", AnalyticEvents::CAMPAIGN_SESSION, session));
}

void AnalyticController::LogLevelStart(int level, EMode mode) {
    // Mode and number are joined into one text: level 12 in Challenge gives level_name
    // "Challenge12", followed by day and session.
    WithDayAndSession(AnalyticEvents::LEVEL_START, {Parameter("level_name", fmt::format("{}{}", ModeName(mode), level))});
}

void AnalyticController::LogLevelEnd(int level) {
    // Only the number is sent, as text: level 12 gives "12" here, without the mode prefix used at
    // level start.
    WithDayAndSession(AnalyticEvents::LEVEL_END, {Parameter("level_name", fmt::format("{}", level))});
}

void AnalyticController::LogTutorialBegin() { LogEvent(AnalyticEvents::TUTORIAL_BEGIN); }

void AnalyticController::LogTutorialComplete() { LogEvent(AnalyticEvents::TUTORIAL_COMPLETE); }

// The campaign name is itself the event name, and day and session are its only parameters.
void AnalyticController::LogCampaignEvent(std::string_view campaignName) { WithDayAndSession(campaignName, {}); }

void AnalyticController::LogGameplayNext(int levelName) {
    LogEvent(AnalyticEvents::GAMEPLAY_NEXT, "level_name", levelName);
}

void AnalyticController::LogGameplayMode(std::string_view gameMode) {
    LogEvent(AnalyticEvents::GAMEPLAY_MODE, "gamemode", gameMode);
}

// Switches are sent as the integers 1 and 0, the same form for music, sound and vibration.
void AnalyticController::LogSettingMusic(bool on) { LogEvent(AnalyticEvents::SETTING_MUSIC, "value", on ? 1 : 0); }

void AnalyticController::LogSettingSound(bool on) { LogEvent(AnalyticEvents::SETTING_SOUND, "value", on ? 1 : 0); }

void AnalyticController::LogSettingVibrate(bool on) {
    LogEvent(AnalyticEvents::SETTING_VIBRATE, "value", on ? 1 : 0);
}

void AnalyticController::LogRateShow(int ratePosition) {
    LogEvent(AnalyticEvents::RATE_SHOW, "rate_position", ratePosition);
}

void AnalyticController::LogRateSubmit(int rateStar) { LogEvent(AnalyticEvents::RATE_SUBMIT, "rate_star", rateStar); }

void AnalyticController::LogRateNotNow() { LogEvent(AnalyticEvents::RATE_NOT_NOW); }

void AnalyticController::LogAcceptGDPR() { LogEvent(AnalyticEvents::GENERAL_ACCEPT_GDPR); }
void AnalyticController::LogDeclineGDPR() { LogEvent(AnalyticEvents::GENERAL_DECLINE_GDPR); }

// The amount is sent as given, with no sign change; spending and earning are told apart by the
// event name. The place is keyed "item_name" here and "source" in LogEconomyEarn.
void AnalyticController::LogEconomySpend(std::string_view posName, std::string_view type, std::int64_t val) {
    WithDayAndSession(AnalyticEvents::ECONOMY_SPEND, {Parameter("item_name", std::string(posName)),
                                                       Parameter("virtual_currency_name", std::string(type)),
                                                       Parameter("value", val)});
}

void AnalyticController::LogEconomyEarn(std::string_view posName, std::string_view type, std::int64_t val) {
    WithDayAndSession(AnalyticEvents::ECONOMY_EARN, {Parameter("source", std::string(posName)),
                                                      Parameter("virtual_currency_name", std::string(type)),
                                                      Parameter("value", val)});
}

void AnalyticController::LogCrossIconShow(std::string_view position, std::string_view package) {
    Both(AnalyticEvents::CROSS_SCROLL_SHOW,
         {Parameter("cross_icon_position", std::string(position)), Parameter("cross_icon_package", std::string(package))});
}

void AnalyticController::LogCrossIconClick(std::string_view position, std::string_view package) {
    Both(AnalyticEvents::CROSS_SCROLL_CLICK,
         {Parameter("cross_icon_position", std::string(position)), Parameter("cross_icon_package", std::string(package))});
}

void AnalyticController::LogBannerShow() { LogEvent(AnalyticEvents::AD_BANNER_SHOW); }

// The position is the one held when the load result is logged, so a name changed between request
// and result is reported with its new value.
void AnalyticController::LogAdInterLoad(bool rs) {
    Both(rs ? AnalyticEvents::AD_INTER_LOAD_SUCCESS : AnalyticEvents::AD_INTER_LOAD_FAILED,
         Position("ad_inter_position", AdInterPositionName));
}

void AnalyticController::LogAdInterShow() { LogEvent(AnalyticEvents::AD_INTER_SHOW); }

void AnalyticController::LogVideoAdLoad(bool isSuccess) {
    Both(isSuccess ? AnalyticEvents::AD_VIDEO_LOAD_SUCCESS : AnalyticEvents::AD_VIDEO_LOAD_FAILED,
         Position("ad_video_position", AdVideoPositionName));
}

void AnalyticController::LogShowVideoAd() {
    Both(AnalyticEvents::AD_VIDEO_SHOW, Position("ad_video_position", AdVideoPositionName));
}

// Shares AdVideoPositionName with the rewarded video, but reports it under the key
// "ad_inter_reward_position".
void AnalyticController::LogRewardInterAdLoad(bool isSuccess) {
    Both(isSuccess ? AnalyticEvents::AD_REWARD_INTER_LOAD_SUCCESS : AnalyticEvents::AD_REWARD_INTER_LOAD_FAILED,
         Position("ad_inter_reward_position", AdVideoPositionName));
}

void AnalyticController::LogShowRewardInterAd() {
    Both(AnalyticEvents::AD_REWARD_INTER_SHOW, Position("ad_inter_reward_position", AdVideoPositionName));
}

// IsRewardUseInterAd decides which ad kind the reward is credited to, so it must match the ad just
// watched. The position comes from the argument, not from AdVideoPositionName.
void AnalyticController::LogWatchVideoAd(std::string_view rewardType, std::string_view positionName) {
    if (IsRewardUseInterAd)
        Both(AnalyticEvents::AD_REWARD_INTER_REWARD, {Parameter("ad_inter_reward_position", std::string(positionName)),
                                                      Parameter("ad_inter_reward_type", std::string(rewardType))});
    else
        Both(AnalyticEvents::AD_VIDEO_REWARD, {Parameter("ad_video_position", std::string(positionName)),
                                               Parameter("ad_video_rewardType", std::string(rewardType))});
}

void AnalyticController::LogAppOpenShowAd(bool isSuccess) {
    LogEvent(AnalyticEvents::APP_OPEN_SHOW_AD, "app_open_result", isSuccess ? "success" : "failed");
}

// Goes to Firebase only. `valueMicros` and `value` are both sent as given; nothing here derives
// one from the other, so the caller must keep them in agreement.
void AnalyticController::LogPaidAdImpression(std::int64_t valueMicros, std::string_view currency,
                                             std::string_view precision, std::string_view adUnitId,
                                             std::string_view network, double value) {
    if (!AnalyticsOn()) return;
    LogEventFirebase("paid_ad_impression", {Parameter("valuemicros", valueMicros),
                                            Parameter("currency", std::string(currency)),
                                            Parameter("precision", std::string(precision)),
                                            Parameter("adunitid", std::string(adUnitId)),
                                            Parameter("network", std::string(network)), Parameter("value", value)});
}

void AnalyticController::LogPaidAdImpressionMax(std::string_view adFormat, double revenue) {
    namespace fa = firebase::analytics;
    if (!AnalyticsOn()) return;
    LogEventFirebase("paid_ad_impression_max", {Parameter(fa::kParameterAdPlatform, "Max"),
                                                Parameter(fa::kParameterAdFormat, std::string(adFormat)),
                                                Parameter(fa::kParameterCurrency, "USD"),
                                                Parameter(fa::kParameterValue, revenue)});
}

// --- Console ------------------------------------------------------------------------------

void AnalyticController::LogDic(std::string_view eventName, const StringMap* map) {
    if (!AnalyticsOn()) return;
    std::string desc;
    // A null map leaves the description empty and only the event name is printed, while an empty
    // map prints "{}". Two entries give, for example, "{level_name : Challenge12; day : 3}".
    if (map) {
        desc.push_back('{');
        for (std::size_t i = 0; i < map->size(); ++i) {
            if (i > 0) desc += "; ";
            desc.append((*map)[i].first).append(" : ").append((*map)[i].second);
        }
        desc.push_back('}');
    }
    LogString(eventName, desc);
}

void AnalyticController::LogString(std::string_view eventName, std::string_view desc) {
    if (!AnalyticsOn()) return;
    // An empty description drops the " : " separator. The text is passed as an argument and not as
    // the format string, so the braces added by LogDic are printed as they are.
    if (desc.empty())
        engine::Log::Info(fmt::format("[<color=orange>Analytics</color>] <color=yellow>{}</color>", eventName));
    else
        engine::Log::Info(
            fmt::format("[<color=orange>Analytics</color>] <color=yellow>{} : {}</color>", eventName, desc));
}
