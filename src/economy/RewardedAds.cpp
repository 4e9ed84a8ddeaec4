/*
 * Sets the analytics position before showing the ad; with no ad controller the offer's grant is
 * dropped unrun.
 */
#include "economy/RewardedAds.h"

#include <utility>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"

void RewardedAds::Request(RewardedOffer offer) {
    if (auto* a = analytics.get()) a->AdVideoPositionName = offer.position;
    if (auto* ad = ads.get()) ad->ShowRewardAds(std::move(offer.grant), offer.requester);
}
