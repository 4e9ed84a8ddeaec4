/*
 * Holds ad ids as writable static strings, read and set without an object. Each slot starts empty,
 * so code that reads one before the settings are applied gets an empty string.
 */
#pragma once
// Ad unit id slots, filled from the integration settings at start.
#include <string>

// The members are inline, so they are defined here and the whole program shares one copy of each,
// however many files include the header.
struct AdUnitIds {
    static inline std::string MAX_ANDROID_SDK_KEY;
    static inline std::string MAX_ANDROID_BANNER;
    static inline std::string MAX_ANDROID_INTERSTITIAL;
    static inline std::string MAX_ANDROID_REWARD;
    static inline std::string MAX_IOS_SDK_KEY;
    static inline std::string MAX_IOS_BANNER;
    static inline std::string MAX_IOS_INTERSTITIAL;
    static inline std::string MAX_IOS_REWARD;
    static inline std::string ANDROID_BANNER;
    static inline std::string ANDROID_INTERSTITIAL;
    static inline std::string ANDROID_REWARD;
    static inline std::string ANDROID_REWARD_INTER;
    static inline std::string ANDROID_OPEN;
    static inline std::string ANDROID_OPEN_2;
    static inline std::string ANDROID_OPEN_3;
    static inline std::string IOS_BANNER;
    static inline std::string IOS_INTERSTITIAL;
    static inline std::string IOS_REWARD;
    static inline std::string IOS_REWARD_INTER;
    static inline std::string IOS_OPEN;
    static inline std::string IOS_OPEN_2;
    static inline std::string IOS_OPEN_3;
};
