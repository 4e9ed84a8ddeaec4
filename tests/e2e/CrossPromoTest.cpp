// The promotion strip in the real game against the development promotion server: a first run
// downloads and shows four tiles on the level-complete popup with one show event and one
// impression each; taps open an installed app through the launcher or the store through the
// attribution service; a second run takes every medium from the cache.
#include <gtest/gtest.h>

#include <map>

#include "RoostProcess.h"
#include "support/PromoServer.h"

namespace e2e {
namespace {

// Wins level 1 with the strip shown from level 1 on, then waits long enough (game time runs
// far faster than the wall clock off-screen) for the downloads, and taps two tiles.
const char* kWinAndTap =
    "wait 10\n"
    "solve\n"
    "wait 600\n"
    "tap CrossPromoItem1\n"
    "tap CrossPromoItem0\n"
    "wait 1\n"
    "quit\n";

TEST(CrossPromoTest, TheStripShowsTheFirstFourAppsAndTapsOpenThem) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    roost.Write("installed_apps.json", R"(["com.roost.promo.orchard"])");
    const auto script = roost.Write("play.txt", kWinAndTap);
    const std::string env = "ROOST_CROSSPROMO_URL=" + server.BaseUrl();
    const ProcessResult run = roost.Start(env, "--headless --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<std::string> firstFour = {"com.roost.promo.meadow", "com.roost.promo.orchard", "com.roost.promo.river",
                                                "com.roost.promo.dusk"};
    std::vector<std::string> shows, impressions;
    for (const auto& l : roost.LogLines("firebase_analytics", "cross_icon_show"))
        shows.push_back(l["params"]["cross_icon_package"]["value"]);
    for (const auto& e : roost.Events("cross_promotion_impression")) impressions.push_back(e["app_id"]);
    EXPECT_EQ(shows, firstFour);
    EXPECT_EQ(impressions, firstFour);

    const auto record = roost.Record("ISCrossPromoData");
    ASSERT_TRUE(record.is_object());
    ASSERT_EQ(record["DicCrossPromo"].size(), 5u);
    for (const auto& [id, entry] : record["DicCrossPromo"].items()) EXPECT_TRUE(entry["download_success"].get<bool>()) << id;
    EXPECT_EQ(server.MediaRequests().size(), 5u);

    // Tile 1 is installed: the launcher opens it. Tile 0 is not: its store page opens.
    const auto opened = roost.LogLines("launcher", "open_app");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["id"], "com.roost.promo.orchard");
    const auto store = roost.Events("attribute_and_open_store");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["app_id"], "com.roost.promo.meadow");
    EXPECT_EQ(store[0]["campaign"], "ListIcon");
    const auto urls = roost.LogLines("system", "open_url");
    ASSERT_EQ(urls.size(), 1u) << "the launcher opens nothing through the system";
    EXPECT_EQ(urls[0]["url"], "https://play.google.com/store/apps/details?id=com.roost.promo.meadow");
    EXPECT_EQ(roost.LogLines("firebase_analytics", "cross_icon_click").size(), 2u);

    // The next run shows the same tiles from the cache.
    const auto again = roost.Write("again.txt", "wait 10\ntap BtnPlay\nsolve\nwait 100\nquit\n");
    const ProcessResult second = roost.Start(env, "--headless --script " + again.string());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(server.MediaRequests().size(), 5u) << "no medium downloaded again";
    EXPECT_EQ(roost.Events("cross_promotion_impression").size(), 8u);
}

}  // namespace
}  // namespace e2e
