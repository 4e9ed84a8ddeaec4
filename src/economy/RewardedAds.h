#pragma once
// Asks the ad controller for a rewarded video on an offer's terms: names the position for
// analytics, hands the requesting button down with the request (the ad controller shows its
// waiting look), and pays the offer's grant when the video is watched.
#include <functional>

#include "economy/RewardedOffer.h"
#include "engine/core/Object.h"

class AdController;
class AnalyticController;

class RewardedAds {
public:
    engine::Ref<AdController> ads;
    engine::Ref<AnalyticController> analytics;

    void Request(RewardedOffer offer);
};
