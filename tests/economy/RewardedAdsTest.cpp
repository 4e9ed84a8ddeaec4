// A rewarded request on one offer's terms.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analytics/AnalyticController.h"
#include "data/DataFixture.h"
#include "economy/RewardedAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace {

class RewardedAdsTest : public roost_test::DataFixture {};

TEST_F(RewardedAdsTest, TheOfferNamesThePositionHandsOverItsButtonAndGrantsNothingUnwatched) {
    AnalyticController* analytics = nullptr;
    engine::Component* button = nullptr;
    {
        engine::Runtime::BuildGuard guard;
        analytics = engine::GameObject::Create("AnalyticController")->AddComponent<AnalyticController>();
        button = engine::GameObject::Create("BtnMoreGem")->AddComponent<engine::ui::RectTransform>();
    }
    RewardedAds rewarded;
    rewarded.analytics = analytics;
    engine::Component* kept = nullptr;
    int keptCalls = 0;
    rewarded.keepRequester = [&](engine::Component* requester) {
        kept = requester;
        ++keptCalls;
    };
    int granted = 0;
    rewarded.Request({"MoreGem", button, [&] { ++granted; }});
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("MoreGem"));
    EXPECT_EQ(kept, button);
    EXPECT_EQ(granted, 0) << "no ad controller, no video, no reward";

    rewarded.Request({"Undo", nullptr, [&] { ++granted; }});
    EXPECT_EQ(analytics->AdVideoPositionName, std::optional<std::string>("Undo"));
    EXPECT_EQ(kept, nullptr) << "a request without a button clears the last one";
    EXPECT_EQ(keptCalls, 2);
    EXPECT_EQ(granted, 0);
}

}  // namespace
