// The promotion strip in the real game against the development promotion server: a first run
// downloads and shows four tiles on the level-complete popup with one show event and one
// impression each; taps open an installed app through the launcher or the store through the
// attribution service; a second run takes every medium from the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "RoostProcess.h"
#include "crosspromo/PromoDownloader.h"
#include "support/PromoServer.h"

namespace e2e {
namespace {

// Wins level 1 with the strip shown from level 1 on, waits for the tiles (the run keeps to real
// time while the downloads are in flight), and taps two tiles.
const char* kWinAndTap =
    "wait 10\n"
    "solve\n"
    "await active CrossPromoItem0 10\n"
    "await active CrossPromoItem3 10\n"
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
    const auto again = roost.Write("again.txt", "wait 10\ntap BtnPlay\nsolve\nawait active CrossPromoItem3 10\nquit\n");
    const ProcessResult second = roost.Start(env, "--headless --script " + again.string());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(server.MediaRequests().size(), 5u) << "no medium downloaded again";
    EXPECT_EQ(roost.Events("cross_promotion_impression").size(), 8u);
}

// Media that answer half a second late still make their tiles within the strip's wait: the run
// keeps the game's time to the wall clock while the requests are in flight, so the tiles come
// about half a second of game time after the popup, not minutes.
TEST(CrossPromoTest, MediaThatAnswerLateStillShowWithinTenSeconds) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    engine::Json faults = engine::Json::object();
    for (const auto& app : roost_test::PromoServer::FiveApps()) faults["/" + app.file] = {{"delay", 0.5}};
    server.WriteFaults(faults);
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto popup = roost.dir() / "popup.json", tiles = roost.dir() / "tiles.json";
    const auto script = roost.Write("play.txt", "wait 10\n"
                                                "solve\n"
                                                "await active PopupComplete 10\n"
                                                "dump " + popup.string() + "\n"
                                                "await active CrossPromoItem0 10\n"
                                                "dump " + tiles.string() + "\n"
                                                "await active CrossPromoItem3 10\n"
                                                "wait 2\n"  // the fifth medium, which no tile waits for
                                                "quit\n");
    const ProcessResult run = roost.Start("ROOST_CROSSPROMO_URL=" + server.BaseUrl(), "--headless --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    // Every medium was answered late.
    const auto media = server.MediaRequests();
    ASSERT_EQ(media.size(), 5u);
    for (const auto& m : media) EXPECT_GE(m["end_ms"].get<double>() - m["start_ms"].get<double>(), 450) << m.dump();
    EXPECT_EQ(roost.Events("cross_promotion_impression").size(), 4u);
    // Game time from the popup to the tiles is about the wall time the media took.
    std::ifstream a(popup), b(tiles);
    const auto before = engine::Json::parse(a, nullptr, false), after = engine::Json::parse(b, nullptr, false);
    ASSERT_TRUE(before.is_object() && after.is_object());
    const double gap = after["ads"]["clock"].get<double>() - before["ads"]["clock"].get<double>();
    EXPECT_GT(gap, 0.25);
    EXPECT_LT(gap, 4.0);
}

std::vector<std::string> Shows(const RoostProcess& roost) {
    std::vector<std::string> shows;
    for (const auto& l : roost.LogLines("firebase_analytics", "cross_icon_show"))
        shows.push_back(l["params"]["cross_icon_package"]["value"]);
    return shows;
}

// A cached picture that lost its end: the next launch hides its tile and deletes it, the one
// after fetches it again and shows it.
TEST(CrossPromoTest, ADamagedCachedPictureIsFetchedAgainOnTheNextLaunch) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const std::string env = "ROOST_CROSSPROMO_URL=" + server.BaseUrl();
    const auto first = roost.Write("first.txt", "wait 10\nsolve\nawait active CrossPromoItem3 10\nquit\n");
    ASSERT_EQ(roost.Start(env, "--headless --script " + first.string()).status, 0);
    const auto record = roost.Record("ISCrossPromoData");
    const std::string name = record["DicCrossPromo"]["com.roost.promo.meadow"]["unique_hash"];
    const auto file = roost.dir() / "ISCrossPromo" / name;
    const std::string bytes = ReadText(file);
    ASSERT_FALSE(bytes.empty());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);

    const auto again = roost.Write("again.txt", "wait 10\ntap BtnPlay\nsolve\nawait active CrossPromoItem3 10\nwait 1\nquit\n");
    const auto log = roost.dir() / "log.txt";
    ASSERT_EQ(roost.Start(env, "--headless --log " + log.string() + " --script " + again.string()).status, 0);
    EXPECT_NE(ReadText(log).find("Cross promo tile com.roost.promo.meadow hidden: "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(roost.Record("ISCrossPromoData")["DicCrossPromo"]["com.roost.promo.meadow"]["download_success"].get<bool>());
    const size_t media = server.MediaRequests().size();

    ASSERT_EQ(roost.Start(env, "--headless --script " + again.string()).status, 0);
    EXPECT_EQ(server.MediaRequests().size(), media + 1) << "fetched again";
    EXPECT_EQ(ReadText(file), bytes);
    const auto shows = Shows(roost);
    ASSERT_GE(shows.size(), 4u);
    EXPECT_EQ(shows[shows.size() - 4], "com.roost.promo.meadow") << "first on the strip again";
}

// A link planted where the download is written: the picture goes into the cache, not through it.
TEST(CrossPromoTest, APlantedLinkInTheCacheWritesNothingOutside) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto victim = roost.Write("victim.txt", "keep me");
    const std::string name = CrossPromotion::PromoDownloader::CreateMD5(server.BaseUrl() + "/promo-a.png");
    std::filesystem::create_directories(roost.dir() / "ISCrossPromo");
    std::filesystem::create_symlink(victim, roost.dir() / "ISCrossPromo" / (name + ".part"));
    const auto script = roost.Write("play.txt", "wait 10\nsolve\nawait active CrossPromoItem3 10\nquit\n");
    ASSERT_EQ(roost.Start("ROOST_CROSSPROMO_URL=" + server.BaseUrl(), "--headless --script " + script.string()).status, 0);
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_EQ(std::filesystem::symlink_status(roost.dir() / "ISCrossPromo" / name).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(Shows(roost).front(), "com.roost.promo.meadow");
}

// One medium trickling in: the tile before it shows at once, the ones after it wait their turn.
TEST(CrossPromoTest, ATricklingMediumHoldsOnlyTheTilesAfterIt) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    server.WriteFaults({{"/promo-b.jpg", {{"trickle", 30}}}});
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto script = roost.Write("play.txt", "wait 10\nsolve\nawait active CrossPromoItem0 5\nwait 2\n"
                                                "expect inactive CrossPromoItem1\nquit\n");
    const ProcessResult run = roost.Start("ROOST_CROSSPROMO_URL=" + server.BaseUrl(), "--headless --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Shows(roost), std::vector<std::string>{"com.roost.promo.meadow"});
}

// Fifty 15 MiB media in the list: the four the strip shows are fetched, the others would not
// fit the cache's 64 MiB and are left on the server.
TEST(CrossPromoTest, ALongListOfLargeMediaKeepsTheCacheWithinItsBound) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    std::ofstream(server.root() / "big.png", std::ios::binary)
        << ReadText(server.root() / "promo-a.png") + std::string(15u << 20, '\0');
    std::vector<roost_test::PromoServer::App> fifty;
    for (int n = 0; n < 50; ++n) fifty.push_back({"com.roost.big.n" + std::to_string(n), 0, "big.png?n=" + std::to_string(n)});
    server.WriteList(fifty);
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto script = roost.Write("play.txt", "wait 10\nsolve\nawait active CrossPromoItem3 20\nwait 2\nquit\n");
    ASSERT_EQ(roost.Start("ROOST_CROSSPROMO_URL=" + server.BaseUrl(), "--headless --script " + script.string()).status, 0);
    EXPECT_EQ(Shows(roost), (std::vector<std::string>{"com.roost.big.n0", "com.roost.big.n1", "com.roost.big.n2", "com.roost.big.n3"}));
    EXPECT_EQ(server.MediaRequests().size(), 4u);
    std::uintmax_t bytes = 0;
    for (const auto& f : std::filesystem::directory_iterator(roost.dir() / "ISCrossPromo")) bytes += f.file_size();
    EXPECT_LE(bytes, 64u << 20);
}

// Hostile media among good ones: each costs only its own tile, the good ones move up to fill the
// strip, and only what reached the screen is reported.
TEST(CrossPromoTest, HostileMediaCostOnlyTheirOwnTiles) {
    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    const std::string video = ReadText(server.root() / "promo-d.mp4");
    std::ofstream(server.root() / "cut.mp4", std::ios::binary) << video.substr(0, video.size() / 3);
    server.WriteList(std::vector<roost_test::PromoServer::App>{{"com.roost.hostile.bomb", 0, "promo-b.jpg"},
                      {"com.roost.hostile.cut", 1, "cut.mp4"},
                      {"com.roost.hostile.away", 0, "promo-c.png"},
                      {"com.roost.promo.meadow", 0, "promo-a.png"},
                      {"com.roost.promo.river", 1, "promo-d.mp4"},
                      {"com.roost.promo.harbour", 0, "promo-e.jpg"},
                      {"com.roost.promo.meadow2", 0, "promo-a.png?copy=2"}});
    server.WriteFaults({{"/promo-b.jpg", {{"scan_bomb", 5000}}},
                        {"/promo-c.png", {{"redirect", "{other}/promo-c.png"}}},
                        {"/promo-a.png", {{"large", 4096}}},
                        {"/promo-e.jpg", {{"large", 4096}}}});
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto log = roost.dir() / "log.txt";
    const auto script = roost.Write("play.txt", "wait 10\nsolve\nawait active CrossPromoItem3 20\nwait 2\nquit\n");
    const ProcessResult run = roost.Start("ROOST_CROSSPROMO_URL=" + server.BaseUrl(),
                                          "--headless --stats --log " + log.string() + " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> shows;
    for (const auto& l : roost.LogLines("firebase_analytics", "cross_icon_show"))
        shows.push_back(l["params"]["cross_icon_package"]["value"]);
    EXPECT_EQ(shows, (std::vector<std::string>{"com.roost.promo.meadow", "com.roost.promo.river", "com.roost.promo.harbour",
                                               "com.roost.promo.meadow2"}));
    const std::string text = ReadText(log);
    for (const char* hidden : {"Cross promo tile com.roost.hostile.bomb hidden: ", "Cross promo tile com.roost.hostile.cut hidden: "})
        EXPECT_NE(text.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(text.find("/promo-c.png refused: plain http is used only for this machine"), std::string::npos);
    for (const auto& l : server.AccessLog()) EXPECT_EQ(l.value("host", "").rfind("127.0.0.2", 0), std::string::npos) << l.dump();
    EXPECT_NE(run.out.find("peak memory"), std::string::npos) << "--stats reports the run";
}

// The packaged settings name a placeholder server: the strip asks it nothing.
TEST(CrossPromoTest, WithThePackagedPlaceholderAddressNothingIsAsked) {
    RoostProcess roost;
    roost.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto log = roost.dir() / "log.txt";
    const auto script = roost.Write("play.txt", "wait 10\nsolve\nawait active PopupComplete 10\nwait 3\nquit\n");
    const ProcessResult run = roost.Start("ROOST_CROSSPROMO_URL=", "--headless --log " + log.string() + " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadText(log);
    EXPECT_NE(text.find("Show Cross promo"), std::string::npos) << "the strip was shown";
    EXPECT_NE(text.find("Cross promo: no server configured (\"https://promo.roost.example\")"), std::string::npos);
    EXPECT_EQ(text.find("crossApps"), std::string::npos) << "no list asked for";
}

// The video decoder's libraries are opened when the first video plays: a run that shows none
// never loads them, a run whose strip shows a video tile does. (The dynamic loader's own log
// of every library it opens tells.)
TEST(CrossPromoTest, TheVideoDecoderIsLoadedOnlyOnceAVideoPlays) {
    const auto loaded = [](const std::filesystem::path& stem) {
        std::string all;
        for (const auto& f : std::filesystem::directory_iterator(stem.parent_path())) {
            if (f.path().filename().string().rfind(stem.filename().string(), 0) != 0) continue;
            std::ifstream in(f.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    };
    RoostProcess quiet;
    const auto quietLog = quiet.dir() / "ld";
    const auto plain = quiet.Write("play.txt", "wait 10\nsolve\nwait 5\nquit\n");
    const ProcessResult run = quiet.Start("LD_DEBUG=files LD_DEBUG_OUTPUT=" + quietLog.string(), "--headless --script " + plain.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string quietLibs = loaded(quietLog);
    ASSERT_NE(quietLibs.find("libSDL2"), std::string::npos) << "the loader's log is there";
    EXPECT_EQ(quietLibs.find("libavcodec"), std::string::npos);

    roost_test::PromoServer server;
    ASSERT_TRUE(server.running());
    server.WriteList(roost_test::PromoServer::FiveApps());
    RoostProcess promo;
    promo.Write("remote_config.json",
                R"({"enable_gdpr": "false", "swap_branch_each_level": "false", "level_show_cross_promo": "1"})");
    const auto promoLog = promo.dir() / "ld";
    const auto script = promo.Write("play.txt", "wait 10\nsolve\nawait active CrossPromoItem3 10\nwait 2\nquit\n");
    const ProcessResult shown = promo.Start("LD_DEBUG=files LD_DEBUG_OUTPUT=" + promoLog.string() +
                                                " ROOST_CROSSPROMO_URL=" + server.BaseUrl(),
                                            "--headless --script " + script.string());
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(loaded(promoLog).find("libavcodec"), std::string::npos) << "the video tile opened the decoder";
}

}  // namespace
}  // namespace e2e
