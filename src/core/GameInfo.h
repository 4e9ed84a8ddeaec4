#pragma once
// Run-time flags shared across the game; all false or empty when the process starts.

struct GameInfo {
    /// When the loading screen started, on the engine clock's monotonic count (seconds).
    static inline double TimeLoadingStart = 0;
    /// This run began a new calendar day of activity, or is the first run.
    static inline bool IsCampaignDayChange = false;
    /// The last reachability query found no network.
    static inline bool IsLatestCheckNetworkFail = false;
    /// The last internet probe failed.
    static inline bool IsLatestCheckInternetFail = false;
    /// The no-internet popup is on screen.
    static inline bool IsPopupNoInternetShow = false;
    /// A full-screen ad of ours put the app in the background; its return is not a resume.
    static inline bool IsPauseByShowOtherAds = false;
    /// This run is the player's first (the first-open record was still set when it started).
    static inline bool IsFirstRun = false;
    /// The player answered the consent dialog in this run (Accept or Not now).
    static inline bool IsConsentAnswered = false;

    /// Back to the start-of-process values (tests run many "processes" in one).
    static void Reset() {
        TimeLoadingStart = 0;
        IsCampaignDayChange = false;
        IsLatestCheckNetworkFail = false;
        IsLatestCheckInternetFail = false;
        IsPopupNoInternetShow = false;
        IsPauseByShowOtherAds = false;
        IsFirstRun = false;
        IsConsentAnswered = false;
    }
};
