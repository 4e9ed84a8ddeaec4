// A rewarded request on one offer's terms.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdController.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "ads/AppOpenAdManager.h"
#include "analytics/AnalyticController.h"
#include "data/DataFixture.h"
#include "economy/RewardedAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonAd.h"

namespace {

// Follows a rewarded request from the offer to the analytics and ad controllers. Request records
// the position name, then passes the waiting button on if an ad controller is set; the reward
// callback is held back until a video has been watched. No video plays in these tests, so the
// shared counter must stay at 0 throughout.
class RewardedAdsTest : public roost_test::DataFixture {};

TEST_F(RewardedAdsTest, TheOfferNamesThePositionHandsItsButtonToTheAdControllerAndGrantsNothingUnwatched) {
    // Declared outside the block because the requests are made after the build guard has closed.
    AnalyticController* analytics = nullptr;
    AdController* ads = nullptr;
    ButtonAd* button = nullptr;
    engine::Component* plain = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        analytics = engine::GameObject::Create("AnalyticController")->AddComponent<AnalyticController>(DataManager::Instance());
        ads = engine::GameObject::Create("AdController")->AddComponent<AdController>(DataManager::Instance(), Consts::GameConfig::Instance(), AppOpenAdManager::Instance());
        auto* go = engine::GameObject::Create("BtnMoreGem");
        go->AddComponent<engine::ui::Button>();
        button = go->AddComponent<ButtonAd>();
        // A component that is not a ButtonAd, used below as a requester that cannot wait for an
        // ad.
        plain = engine::GameObject::Create("Label")->AddComponent<engine::ui::RectTransform>();
    }
    RewardedAds rewarded;
    // The ads member is left unset for the first request, which must still record the position.
    rewarded.analytics = analytics;
    int granted = 0;
    rewarded.Request({"MoreGem", button, [&] { ++granted; }});
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("MoreGem"));
    EXPECT_EQ(granted, 0) << "no ad controller, no video, no reward";
    EXPECT_EQ(ads->rewardRequester(), nullptr) << "nothing reached an ad controller it was not given";

    rewarded.ads = ads;
    rewarded.Request({"MoreGem", button, [&] { ++granted; }});
    EXPECT_EQ(ads->rewardRequester(), button);
    EXPECT_EQ(granted, 0) << "the networks have not started: no video";

    struct Case {
        const char* position;
        engine::Component* requester;
    };
    for (const Case& c : {Case{"Undo", nullptr}, Case{"Shuffle", plain}}) {
        SCOPED_TRACE(c.position);
        // Makes the button the waiting requester first, so the null found afterwards proves that
        // the second request cleared it.
        rewarded.Request({c.position, button, [] {}});
        rewarded.Request({c.position, c.requester, [&] { ++granted; }});
        EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>(c.position));
        EXPECT_EQ(ads->rewardRequester(), nullptr) << "no waiting button: the last one is let go";
    }
    // Covers the counting callbacks of all the requests above, with and without a controller.
    EXPECT_EQ(granted, 0);
}

}  // namespace
