/*
 * Keeps the event texts as compile-time constants, so that an event is spelled in one place and
 * the reporting code refers to it by constant. Most are complete names; the campaign counters are
 * prefixes that become an event name only once a number is joined on. The texts, not the constant
 * names, are what a report carries, so editing one makes it a different event.
 */
#pragma once
// Names of the events the game reports. Names ending in '_' are completed with a number.
namespace Consts {

// String literals live as long as the program, so a string_view made from one of these never
// dangles. Static constexpr members are implicitly inline and need no definition in a source file.
struct AnalyticEvents {
    static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_END = "level_end";
    static constexpr const char* RATE_SHOW = "rate_show";
    static constexpr const char* RATE_NOT_NOW = "rate_not_now";
    static constexpr const char* RATE_SUBMIT = "rate_submit";
    static constexpr const char* AD_VIDEO_LOAD_SUCCESS = "ad_video_load_success";
    static constexpr const char* AD_VIDEO_LOAD_FAILED = "ad_video_load_failed";
    static constexpr const char* AD_VIDEO_SHOW = "ad_video_show";
    static constexpr const char* AD_VIDEO_REWARD = "ad_video_reward";
    // The text puts "inter" before "reward", the reverse of the constant's name; search by the
    // text when matching reports.
    static constexpr const char* AD_REWARD_INTER_LOAD_SUCCESS = "ad_inter_reward_load_success";
    static constexpr const char* AD_REWARD_INTER_LOAD_FAILED = "ad_inter_reward_load_failed";
    static constexpr const char* AD_REWARD_INTER_SHOW = "ad_inter_reward_show";
    static constexpr const char* AD_REWARD_INTER_REWARD = "ad_inter_reward_rewarded";
    static constexpr const char* AD_INTER_LOAD_SUCCESS = "ad_inter_load_success";
    static constexpr const char* AD_INTER_LOAD_FAILED = "ad_inter_load_failed";
    static constexpr const char* AD_INTER_SHOW = "ad_inter_show";
    static constexpr const char* AD_BANNER_SHOW = "ad_banner_show";
    static constexpr const char* ECONOMY_SPEND = "economy_spend";
    static constexpr const char* ECONOMY_EARN = "economy_earn";
    // Joined with 12, this prefix gives campaign_complete_level_12. The trailing underscore
    // belongs to the prefix, so the number is appended without a separator.
    static constexpr const char* CAMPAIGN_COMPLETE_LEVEL = "campaign_complete_level_";
    static constexpr const char* CAMPAIGN_COMPLETE_CHALLENGE = "campaign_complete_challenge_";
    static constexpr const char* CAMPAIGN_AD_TOTAL_VIEW = "campaign_ad_total_view_";
    static constexpr const char* CAMPAIGN_AD_INTER_VIEW = "campaign_ad_inter_view_";
    static constexpr const char* CAMPAIGN_AD_VIDEO_VIEW = "campaign_ad_video_view_";
    static constexpr const char* CAMPAIGN_FIRST_OPEN = "campaign_first_open";
    static constexpr const char* CAMPAIGN_DAY = "campaign_day_";
    static constexpr const char* CAMPAIGN_SESSION = "campaign_session_";
    static constexpr const char* GAMEPLAY_NEXT = "gameplay_next";
    static constexpr const char* GAMEPLAY_MODE = "gameplay_mode";
    static constexpr const char* SETTING_SOUND = "setting_sound";
    static constexpr const char* SETTING_MUSIC = "setting_music";
    static constexpr const char* SETTING_VIBRATE = "setting_vibrate";
    static constexpr const char* GENERAL_USER_ACTIVE = "general_user_active";
    static constexpr const char* GENERAL_ACCEPT_GDPR = "general_accept_gdpr";
    static constexpr const char* GENERAL_DECLINE_GDPR = "general_decline_gdpr";
    static constexpr const char* LOADING_START = "loading_start";
    static constexpr const char* LOADING_END = "loading_end";
    // The constant says scroll, but the reported name says icon.
    static constexpr const char* CROSS_SCROLL_SHOW = "cross_icon_show";
    static constexpr const char* CROSS_SCROLL_CLICK = "cross_icon_click";
    static constexpr const char* APP_OPEN_SHOW_AD = "ad_open_show";
};

}  // namespace Consts
