// The strip against the development promotion server over real HTTP: the first and later runs
// as an operator would see them in the server's access log, and every fault the server can
// inject, on a medium and on the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "CrossPromoFixture.h"
#include "support/PromoServer.h"

namespace {

namespace fs = std::filesystem;
using roost_test::PromoServer;
using roost_test::cp::CrossPromoContainer;
using roost_test::cp::ISCrossPromo;
using roost_test::cp::ISDownloader;
using roost_test::cp::ServerCommunication;

class PromoServerTest : public roost_test::CrossPromoFixture {
protected:
    PromoServerTest() {
        setenv("ROOST_CROSSPROMO_URL", server.BaseUrl().c_str(), 1);
        server.WriteList(PromoServer::FiveApps());
    }
    // A new process on a fresh or the same data folder, with short time-outs for the faults.
    CrossPromoContainer* Run(bool freshData) {
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        if (freshData) {
            std::error_code ec;
            fs::remove_all(CacheDir(), ec);
            engine::Preferences::DeleteKey("ISCrossPromoData");
        }
        NewProcess();
        ISCrossPromo::Instance()->Init();
        ISDownloader::Instance()->timeoutSeconds = 1;
        ServerCommunication::Instance()->timeoutSeconds = 1;
        shown.clear();
        strip = MakeStrip(4);
        RunUntil([&] { return strip->settled(); }, 15);
        Frames(3);
        return strip;
    }
    // The server writes its log line just after the last byte went out.
    std::vector<engine::Json> MediaRequests(size_t atLeast) {
        RunUntil([&] { return server.MediaRequests().size() >= atLeast; }, 2);
        return server.MediaRequests();
    }
    static std::string Package(int i) { return PromoServer::FiveApps()[static_cast<size_t>(i)].package; }

    PromoServer server;
    CrossPromoContainer* strip = nullptr;
};

TEST_F(PromoServerTest, FirstRunThenARunFromTheCache) {
    ASSERT_TRUE(server.running());
    Run(true);
    const auto media = MediaRequests(5);
    std::vector<engine::Json> lists;
    for (const auto& l : server.AccessLog())
        if (l["path"] == "/crossApps") lists.push_back(l);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]["query"], "package_name=com.roost.birdsort&operation=0");
    ASSERT_EQ(media.size(), 5u);
    // Never more than two media transfers at once, by the server's own count and by the times.
    for (const auto& m : media) EXPECT_LE(m["in_flight"].get<int>(), 2) << m.dump();
    for (const auto& m : media) {
        int overlapping = 0;
        for (const auto& o : media)
            if (o["start_ms"].get<long long>() <= m["start_ms"].get<long long>() &&
                o["end_ms"].get<long long>() > m["start_ms"].get<long long>())
                ++overlapping;
        EXPECT_LE(overlapping, 2) << m.dump();
    }
    const std::vector<std::string> firstFour = {Package(0), Package(1), Package(2), Package(3)};
    EXPECT_EQ(VisibleTiles(*strip), firstFour);
    EXPECT_EQ(shown, firstFour);
    for (const auto& app : PromoServer::FiveApps()) {
        const auto& e = Saved().DicCrossPromo.at(app.package);
        EXPECT_TRUE(e.download_success) << app.package;
        EXPECT_EQ(e.unique_hash, ISDownloader::CreateMD5(server.BaseUrl() + "/" + app.file) + (app.type ? ".mp4" : ""));
    }

    Run(false);
    Frames(30);
    EXPECT_EQ(server.MediaRequests().size(), 5u) << "the second run takes every medium from the cache";
    EXPECT_EQ(VisibleTiles(*strip), firstFour);
}

TEST_F(PromoServerTest, AFaultOnOneMediumCostsOnlyItsTile) {
    const struct {
        const char* what;
        engine::Json fault;
        const char* logged;
    } cases[] = {
        {"status 500", {{"status", 500}}, "HTTP 500"},
        {"slower than the time-out", {{"delay", 1.5}}, "timed out"},
        {"cut-off body", {{"truncate", 100}}, "promo-b.jpg | "},
        {"wrong content type", {{"content_type", "text/html"}}, "unexpected content type \"text/html\""},
        {"never answering", {{"hang", true}}, "timed out"},
    };
    for (const auto& c : cases) {
        server.WriteFaults({{"/promo-b.jpg", c.fault}});
        log->Clear();
        Run(true);
        EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{Package(0), Package(2), Package(3), Package(4)})) << c.what;
        EXPECT_FALSE(Saved().DicCrossPromo.at(Package(1)).download_success) << c.what;
        EXPECT_GE(log->CountContaining(c.logged), 1) << c.what;
        EXPECT_FALSE(fs::exists(CacheDir() / Saved().DicCrossPromo.at(Package(1)).unique_hash)) << c.what;
    }
}

TEST_F(PromoServerTest, AFaultOnTheListLeavesTheStripEmptyUntilAShowingGetsTheList) {
    const struct {
        const char* what;
        engine::Json fault;
        const char* logged;
    } cases[] = {
        {"status 404", {{"status", 404}}, "HTTP 404"},
        {"never answering", {{"hang", true}}, "timed out"},
        {"wrong content type", {{"content_type", "text/html"}}, "unexpected content type \"text/html\""},
        {"cut-off body", {{"truncate", 40}}, "transfer closed"},
    };
    for (const auto& c : cases) {
        server.WriteFaults({{"/crossApps", c.fault}});
        log->Clear();
        const size_t mediaBefore = server.MediaRequests().size();
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        NewProcess();
        ISCrossPromo::Instance()->Init();
        ServerCommunication::Instance()->timeoutSeconds = 1;
        strip = MakeStrip(4);
        ASSERT_TRUE(RunUntil([&] { return log->CountContaining(c.logged) > 0; }, 5)) << c.what;
        Frames(3);
        EXPECT_TRUE(VisibleTiles(*strip).empty()) << c.what;
        EXPECT_EQ(server.MediaRequests().size(), mediaBefore) << c.what;

        server.WriteFaults(engine::Json::object());
        strip->gameObject().SetActive(false);
        strip->gameObject().SetActive(true);
        EXPECT_TRUE(RunUntil([&] { return VisibleTiles(*strip).size() == 4; }, 10)) << c.what << ": the next showing asks again";
        std::error_code ec;
        fs::remove_all(CacheDir(), ec);
        engine::Preferences::DeleteKey("ISCrossPromoData");
        RunUntil([&] { return false; }, 0.05);
    }
}

}  // namespace
