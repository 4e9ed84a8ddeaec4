#pragma once
// Asks the ad controller for a rewarded video on an offer's terms: names the position for
// analytics, hands the requesting button to whoever shows its waiting look, and pays the
// offer's grant when the video is watched.
#include <functional>

#include "economy/RewardedOffer.h"
#include "engine/core/Object.h"

class AdController;
class AnalyticController;

class RewardedAds {
public:
    engine::Ref<AdController> ads;
    engine::Ref<AnalyticController> analytics;
    /// Keeps the requesting button (the HUD shows the waiting look on it); set when the HUD wakes.
    std::function<void(engine::Component* requester)> keepRequester;

    void Request(RewardedOffer offer);
};
