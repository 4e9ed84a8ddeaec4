#pragma once
// App-open ads, created on first use. (Stand-in until the ad networks land: never holds an ad.)
class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();
    bool IsAdAvailable() const { return false; }
    void LoadAd() {}
    void ShowAdIfAvailable() {}
};
