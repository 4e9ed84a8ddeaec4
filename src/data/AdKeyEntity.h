#pragma once
#include <string>

/// The ad unit ids of one ad network; an empty entry falls back to the matching AdUnitIds slot.
struct AdKeyEntity {
    std::string banner;
    std::string interstitial;
    std::string reward_video;
    std::string reward_interstitial;
    std::string open_ad;
};
