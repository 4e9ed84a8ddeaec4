// Ad revenue records and the other attribution calls.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "data/GameConfig.h"
#include "engine/core/Application.h"
#include "sdk/appsflyer/AppsFlyer.h"

using engine::Json;
using appsflyer::MediationNetwork;

namespace {
using RevenueTest = roost_test::AnalyticsFixture;
}

// Two differing calls go in and are read back by index, so the test also pins that records keep
// the order of the calls.
TEST_F(RevenueTest, LogRevenueSendsOneRecordPerCallWithItsNetworkAndType) {
    struct Case {
        MediationNetwork network;
        const char* mediation;
        const char* adType;
        double value;
        const char* currency;
        const char* networkText;
    };
    const Case cases[] = {
        {MediationNetwork::GoogleAdMob, "admob", "banner", 0.000123, "USD", "GoogleAdMob"},
        {MediationNetwork::ApplovinMax, "applovin_max", "INTER", 0.0456, "EUR", "ApplovinMax"},
    };
    for (const auto& c : cases) revenue->LogRevenue(c.network, c.mediation, c.adType, c.value, c.currency);

    const auto records = Events("appsflyer");
    // An ASSERT, not an EXPECT, because the loop below indexes records[0] and records[1] and must
    // not run on a shorter list.
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].networkText);
        // Each parameter is stored as an object holding a type and a value, so the checks compare
        // that wrapper rather than a bare value.
        const Json& p = records[i]["params"];
        EXPECT_EQ(records[i]["event"], "ad_revenue");
        EXPECT_EQ(p["monetization_network"], (Json{{"type", "string"}, {"value", cases[i].mediation}}));
        EXPECT_EQ(p["mediation_network"], (Json{{"type", "string"}, {"value", cases[i].networkText}}));
        EXPECT_EQ(p["revenue"]["type"], "real");
        // 0.000123 must come back as the same number to within double precision; rounding to
        // cents, for instance, would turn it into 0.
        EXPECT_DOUBLE_EQ(p["revenue"]["value"].get<double>(), cases[i].value);
        EXPECT_EQ(p["currency"]["value"], cases[i].currency);
        EXPECT_EQ(p["additional_parameters"], (Json{{"type", "map"}, {"value", {{"type", cases[i].adType}}}}));
    }
    EXPECT_TRUE(Events("firebase_analytics").empty());
}

TEST_F(RevenueTest, RevenueDoesNotWaitForTheAnalyticsServiceButHonoursTheSwitch) {
    main->IsFirebaseInitialized = false;
    revenue->LogRevenue(MediationNetwork::GoogleAdMob, "admob", "reward_video", 0.01, "USD");
    // Events returns what has accumulated so far: the first call makes the count 1 although the
    // flag is false.
    EXPECT_EQ(Events("appsflyer").size(), 1u);
    Consts::GameConfig::Instance().EnableAnalytics = false;
    revenue->LogRevenue(MediationNetwork::GoogleAdMob, "admob", "reward_video", 0.01, "USD");
    // The count is still 1, not 2, so the second call left no record once EnableAnalytics was off.
    EXPECT_EQ(Events("appsflyer").size(), 1u);
}

TEST_F(RevenueTest, CrossPromotionImpressionAndStoreOpening) {
    appsflyer::AppsFlyer::RecordCrossPromoteImpression("com.example.other", "ListIcon", {});
    // The list of opened URLs is static, so the test compares against its size at this point
    // instead of assuming it starts empty.
    const std::size_t urlsBefore = engine::Application::openedUrls().size();
    appsflyer::AppsFlyer::AttributeAndOpenStore("com.example.other", "ListIcon", {{"pid", "roost"}});

    const auto events = Events("appsflyer");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "cross_promotion_impression");
    // An empty parameter map is still written, as a map with the value {}, rather than left out.
    EXPECT_EQ(events[0]["params"], Json::parse(R"({"app_id":{"type":"string","value":"com.example.other"},
                                                  "campaign":{"type":"string","value":"ListIcon"},
                                                  "parameters":{"type":"map","value":{}}})"));
    EXPECT_EQ(events[1]["event"], "attribute_and_open_store");
    EXPECT_EQ(events[1]["params"]["parameters"]["value"], (Json{{"pid", "roost"}}));
    ASSERT_EQ(engine::Application::openedUrls().size(), urlsBefore + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://play.google.com/store/apps/details?id=com.example.other");
}

TEST_F(RevenueTest, AStoreOpeningForSomethingThatIsNotAPackageIdIsRefused) {
    const std::size_t urlsBefore = engine::Application::openedUrls().size();
    // Among the eight ids are an empty one, one that would add a second query parameter to the
    // store URL, one with a line break, and three with a dot at an end or doubled.
    for (const char* id : {"", "com.x&referrer=evil", "a b", "../x", "com.x\nmarket://y", "a..b", ".a", "a."})
        appsflyer::AppsFlyer::AttributeAndOpenStore(id, "ListIcon", {});
    EXPECT_EQ(engine::Application::openedUrls().size(), urlsBefore);
    EXPECT_TRUE(Events().empty());
    // One log line per id, so each of the eight was refused by the check itself and none was
    // dropped silently.
    EXPECT_EQ(log->CountContaining("AppsFlyer: refused to open the store"), 8);
}
