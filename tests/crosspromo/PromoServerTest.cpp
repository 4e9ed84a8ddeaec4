// The strip against the development promotion server over real HTTP: the first and later runs
// as an operator would see them in the server's access log, and every fault the server can
// inject, on a medium and on the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "CrossPromoFixture.h"
#include "support/PromoServer.h"

namespace {

namespace fs = std::filesystem;
using roost_test::PromoServer;
using roost_test::cp::CrossPromoContainer;
using roost_test::cp::PromoStore;
using roost_test::cp::PromoDownloader;
using roost_test::cp::ServerCommunication;

// Drives the strip, store, downloader and list request together over real transfers. Each test
// writes a list and faults to the server, calls Run to play one start of the app, then compares
// the visible tiles, the saved record, the log and the server's own access log.
class PromoServerTest : public roost_test::CrossPromoFixture {
protected:
    PromoServerTest() {
        // The server is a member, so it exists before this body runs and can give its address. The
        // base fixture's destructor unsets the variable.
        setenv("ROOST_CROSSPROMO_URL", server.BaseUrl().c_str(), 1);
        server.WriteList(PromoServer::FiveApps());
    }
    // A new process on a fresh or the same data folder, with short time-outs for the faults;
    // `before` runs just before the strip is made (to plant something in the data folder).
    CrossPromoContainer* Run(bool freshData, const std::function<void()>& before = {}, int tiles = 4,
                             double timeout = 1) {
        // The frame after Destroy lets the old strip go before the services it used are reset.
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        // Folder and record go together: a record left behind would still claim media that are no
        // longer on disk.
        if (freshData) {
            std::error_code ec;
            fs::remove_all(CacheDir(), ec);
            engine::Preferences::DeleteKey("ISCrossPromoData");
        }
        NewProcess();
        // Runs after the wipe and before the store loads, so a planted file survives and a planted
        // record is the one that gets read.
        if (before) before();
        PromoStore::Instance()->Init();
        // Set on the new instances, as a reset drops earlier values, and before the strip exists,
        // so its first request already has them.
        PromoDownloader::Instance()->timeoutSeconds = timeout;
        ServerCommunication::Instance()->timeoutSeconds = timeout;
        shown.clear();
        strip = MakeStrip(tiles);
        // The result is ignored: a strip that has not settled after 15 seconds is left for the
        // caller's expectations to catch.
        RunUntil([&] { return strip->settled(); }, 15);
        Frames(3);
        return strip;
    }
    // The index follows FiveApps, not the list a test may have written in another order. The
    // address must be put together exactly as the list gives it, since the name is a hash of the
    // whole text.
    std::string Hash(int app) const {
        const auto a = PromoServer::FiveApps()[static_cast<size_t>(app)];
        return PromoDownloader::CreateMD5(server.BaseUrl() + "/" + a.file) + (a.type ? ".mp4" : "");
    }
    bool AskedFromOtherAddress() const {
        for (const auto& l : server.AccessLog())
            if (l.value("host", "").rfind("127.0.0.2", 0) == 0) return true;
        return false;
    }
    // The server writes its log line just after the last byte went out.
    std::vector<engine::Json> MediaRequests(size_t atLeast) {
        // Waits for at least this many but returns whatever is logged, so an exact count remains
        // the caller's check.
        RunUntil([&] { return server.MediaRequests().size() >= atLeast; }, 2);
        return server.MediaRequests();
    }
    // The media requests the server has logged once the ones still going out have ended: a
    // showing's downloads may finish, and be logged, after the tiles it waited for are up.
    size_t SettledMediaRequests() {
        size_t count = server.MediaRequests().size();
        // Three quiet windows of a tenth of a second in a row are needed, and any growth starts
        // the count again. With 3 logged at first and then 4, 4, 4, 4, the first window resets it
        // and the next three end the loop with 4.
        for (int quiet = 0; quiet < 3;) {
            RunUntil([] { return false; }, 0.1);
            const size_t now = server.MediaRequests().size();
            quiet = now == count ? quiet + 1 : 0;
            count = now;
        }
        return count;
    }
    static std::string Package(int i) { return PromoServer::FiveApps()[static_cast<size_t>(i)].package; }

    PromoServer server;
    CrossPromoContainer* strip = nullptr;
};

TEST_F(PromoServerTest, FirstRunThenARunFromTheCache) {
    ASSERT_TRUE(server.running());
    Run(true);
    // Five requests for four tiles: the medium of the fifth app is fetched as well.
    const auto media = MediaRequests(5);
    std::vector<engine::Json> lists;
    for (const auto& l : server.AccessLog())
        if (l["path"] == "/crossApps") lists.push_back(l);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]["query"], "package_name=com.roost.birdsort&operation=0");
    ASSERT_EQ(media.size(), 5u);
    // Never more than two media transfers at once, by the server's own count and by the times.
    for (const auto& m : media) EXPECT_LE(m["in_flight"].get<int>(), 2) << m.dump();
    // Overlap can only rise when a transfer starts, so looking at each start is enough to find the
    // peak. With transfers 0-50, 10-60 and 50-90, the one starting at 50 counts itself and the
    // second; the first has ended by then.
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
        EXPECT_EQ(e.unique_hash, PromoDownloader::CreateMD5(server.BaseUrl() + "/" + app.file) + (app.type ? ".mp4" : ""));
    }

    Run(false);
    // Gives a late request the chance to reach the server before the count is compared.
    Frames(30);
    EXPECT_EQ(server.MediaRequests().size(), 5u) << "the second run takes every medium from the cache";
    EXPECT_EQ(VisibleTiles(*strip), firstFour);
}

TEST_F(PromoServerTest, AFaultOnOneMediumCostsOnlyItsTile) {
    // The time-out is one second in these runs, so an answer delayed by 1.5 seconds comes too
    // late, and one that hangs ends the same way.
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
        // The second app drops out, the later ones move up, and the fifth takes the last tile.
        EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{Package(0), Package(2), Package(3), Package(4)})) << c.what;
        EXPECT_FALSE(Saved().DicCrossPromo.at(Package(1)).download_success) << c.what;
        EXPECT_GE(log->CountContaining(c.logged), 1) << c.what;
        // The failed entry stays in the record with its hash, which gives the name to look for.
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
        if (strip) RunUntil([&] { return strip->settled(); }, 15);
        // Transfers from the previous case could still be logged later and would look like
        // requests made under this fault.
        const size_t mediaBefore = SettledMediaRequests();
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        NewProcess();
        PromoStore::Instance()->Init();
        // Shortens the wait for the list alone; the downloader keeps its own time-out.
        ServerCommunication::Instance()->timeoutSeconds = 1;
        strip = MakeStrip(4);
        // The log line is the sign that the list request has failed; before it, an empty strip
        // would prove nothing.
        ASSERT_TRUE(RunUntil([&] { return log->CountContaining(c.logged) > 0; }, 5)) << c.what;
        Frames(3);
        EXPECT_TRUE(VisibleTiles(*strip).empty()) << c.what;
        EXPECT_EQ(server.MediaRequests().size(), mediaBefore) << c.what;

        server.WriteFaults(engine::Json::object());
        // Off and on again counts as a new showing with the same services, so recovery needs no
        // restart.
        strip->gameObject().SetActive(false);
        strip->gameObject().SetActive(true);
        EXPECT_TRUE(RunUntil([&] { return VisibleTiles(*strip).size() == 4; }, 10)) << c.what << ": the next showing asks again";
        std::error_code ec;
        // Without this, the next case would find cached media and a saved list, and its strip
        // would not be empty.
        fs::remove_all(CacheDir(), ec);
        engine::Preferences::DeleteKey("ISCrossPromoData");
        RunUntil([&] { return false; }, 0.05);
    }
}

// Opening a path follows links, so for a link this gives the bytes of its target. A missing file
// reads as empty.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(PromoServerTest, HostilePicturesAreRefusedOrKeptOnlyAtTheirTileSize) {
    const std::vector<std::string> firstFour = {Package(0), Package(1), Package(2), Package(3)};
    // A row with a log text expects the second app to be refused; a null one expects all four
    // tiles. The picture with 10 scans is far below the limit of 256 and is refused for the memory
    // it needs, so the two limits are shown apart.
    const struct {
        const char* what;
        engine::Json faults;
        std::vector<std::string> visible;
        const char* logged;
    } cases[] = {
        {"a scan bomb", {{"/promo-b.jpg", {{"scan_bomb", 5000}}}}, {Package(0), Package(2), Package(3), Package(4)},
         "has more than 256 scans"},
        {"many scans, within the limit", {{"/promo-b.jpg", {{"scan_bomb", 200}, {"side", 1024}}}}, firstFour, nullptr},
        {"a progressive picture too large to hold", {{"/promo-b.jpg", {{"scan_bomb", 10}}}},
         {Package(0), Package(2), Package(3), Package(4)}, "needs more than 16 MB to decode"},
        {"four 4096 x 4096 pictures",
         {{"/promo-a.png", {{"large", 4096}}}, {"/promo-b.jpg", {{"large", 4096}}}, {"/promo-c.png", {{"large", 4096}}},
          {"/promo-e.jpg", {{"large", 4096}}}},
         firstFour, nullptr},
    };
    for (const auto& c : cases) {
        server.WriteFaults(c.faults);
        log->Clear();
        // The server makes its large pictures on the spot: on a loaded machine that takes longer
        // than the short time-out the fault cases use, and a timed-out download is no refusal.
        Run(true, {}, 4, 20);
        EXPECT_EQ(VisibleTiles(*strip), c.visible) << c.what;
        EXPECT_EQ(shown, c.visible) << c.what << ": only tiles on screen count as shown";
        if (c.logged) {
            // One line for one refusal: the tile is not tried again within the showing.
            EXPECT_EQ(log->CountContaining("Cross promo tile com.roost.promo.orchard hidden: "), 1) << c.what;
            EXPECT_GE(log->CountContaining(c.logged), 1) << c.what;
            // The refused file does not stay in the cache.
            EXPECT_FALSE(fs::exists(CacheDir() / Hash(1))) << c.what;
            EXPECT_FALSE(Saved().DicCrossPromo.at(Package(1)).download_success) << c.what;
        }
        for (const auto& ref : strip->items()) {
            const auto* item = ref.get();
            // Videos and tiles without an entry have no picture to measure.
            if (!item->data() || item->data()->type != 0) continue;
            const auto& sprite = item->ImageObj->sprite;
            ASSERT_TRUE(sprite && sprite->pixels) << c.what;
            // Tiles are 164 pixels here: a halving more would be smaller than that.
            EXPECT_LE(sprite->pixels->width, 2 * 164) << c.what;
            EXPECT_LE(sprite->pixels->height, 2 * 164) << c.what;
        }
    }
}

TEST_F(PromoServerTest, EveryHopOfARedirectKeepsToTheAllowedAddresses) {
    // The same port on a second loopback address, so the host is the one thing that differs from
    // the server's own address.
    const std::string other = "http://127.0.0.2:" + server.BaseUrl().substr(server.BaseUrl().rfind(':') + 1);
    // The target for the redirected list. It names one app, so a single visible tile proves that
    // the redirect was followed. The temporary stream closes at the end of the statement, before
    // any request.
    std::ofstream(server.root() / "list2.json") << engine::Json{
        {"success", true},
        {"data", {{{"package_name", Package(0)}, {"type", 0}, {"v", 1}, {"url_asset", server.BaseUrl() + "/promo-a.png"}}}}};
    // A medium redirected within the machine still belongs to the second app, although another
    // file's bytes arrive. The circular one points at itself and ends at the limit of five hops.
    const struct {
        const char* what;
        engine::Json faults;
        std::vector<std::string> visible;
        std::string logged;
    } cases[] = {
        {"a medium sent to another address", {{"/promo-b.jpg", {{"redirect", "{other}/promo-b.jpg"}}}},
         {Package(0), Package(2), Package(3), Package(4)},
         "redirect to " + other + "/promo-b.jpg refused: plain http is used only for this machine"},
        {"a medium sent elsewhere on this machine", {{"/promo-b.jpg", {{"redirect", "{base}/promo-e.jpg"}}}},
         {Package(0), Package(1), Package(2), Package(3)}, ""},
        {"the list sent to another address", {{"/crossApps", {{"redirect", "{other}/crossApps"}}}}, {},
         "redirect to " + other + "/crossApps refused: plain http is used only for this machine"},
        {"the list sent elsewhere on this machine", {{"/crossApps", {{"redirect", "{base}/list2.json"}}}}, {Package(0)}, ""},
        {"a medium sent round in circles", {{"/promo-b.jpg", {{"redirect", "{base}/promo-b.jpg"}}}},
         {Package(0), Package(2), Package(3), Package(4)}, "more than 5 redirects"},
    };
    for (const auto& c : cases) {
        server.WriteFaults(c.faults);
        log->Clear();
        // The server makes its large pictures on the spot: on a loaded machine that takes longer
        // than the short time-out the fault cases use, and a timed-out download is no refusal.
        Run(true, {}, 4, 20);
        EXPECT_EQ(VisibleTiles(*strip), c.visible) << c.what;
        if (!c.logged.empty()) {
            EXPECT_GE(log->CountContaining(c.logged), 1) << c.what;
        }
        // Checked on the server's side: a refusal in the log would not show whether a request had
        // gone out first.
        EXPECT_FALSE(AskedFromOtherAddress()) << c.what << ": nothing was asked of 127.0.0.2";
    }
}

TEST_F(PromoServerTest, PlantedLinksLeadNothingOutsideTheCache) {
    const fs::path outside = fs::path(dataDir) / "outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.txt";
    const fs::path picture = outside / "picture.png";
    // The success mark matters here: with it the strip would take the medium from the cache, and
    // so through the link, instead of downloading.
    auto plantRecord = [&] {
        // A record that says the first app's medium is cached.
        engine::Json e = {{"url_asset", server.BaseUrl() + "/promo-a.png"}, {"package_name", Package(0)}, {"type", 0},
                          {"v", 1}, {"unique_hash", Hash(0)}, {"download_success", true}};
        engine::Preferences::SetString("ISCrossPromoData", engine::Json{{"DicCrossPromo", {{Package(0), e}}}}.dump());
    };
    // The links stand in three places: the temporary name used while downloading, the finished
    // cache name, and the folder itself. In the first two the strip must still fill up; in the
    // third it stays empty.
    const struct {
        const char* what;
        std::function<void()> plant;
        bool tiles;
    } cases[] = {
        {"a link where the download is written",
         [&] {
             fs::create_directories(CacheDir());
             fs::create_symlink(victim, CacheDir() / (Hash(0) + ".part"));
         },
         true},
        {"a cache entry that is a link to a picture outside",
         [&] {
             fs::create_directories(CacheDir());
             fs::create_symlink(picture, CacheDir() / Hash(0));
             plantRecord();
         },
         true},
        {"a cache folder that is a link", [&] { fs::create_directory_symlink(outside, CacheDir()); }, false},
    };
    for (const auto& c : cases) {
        // Both outside files are written anew for each case, so a change made in one cannot carry
        // over into the next.
        std::ofstream(victim) << "keep me";
        // A different picture from the first app's, so the comparison further down can tell a
        // fresh download from the link's target.
        fs::copy_file(server.root() / "promo-c.png", picture, fs::copy_options::overwrite_existing);
        const auto pictureBytes = ReadBytes(picture);
        const size_t before = server.MediaRequests().size();
        log->Clear();
        Run(true, c.plant);
        EXPECT_EQ(ReadBytes(victim), "keep me") << c.what;
        EXPECT_EQ(ReadBytes(picture), pictureBytes) << c.what;
        // The two are the text file and the picture.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2) << c.what << ": nothing new outside";
        if (c.tiles) {
            EXPECT_EQ(VisibleTiles(*strip).size(), 4u) << c.what;
            // Asks about the entry itself without following it, so a link left in place would show
            // up as a link even if its target were a regular file.
            EXPECT_EQ(fs::symlink_status(CacheDir() / Hash(0)).type(), fs::file_type::regular) << c.what;
            EXPECT_EQ(ReadBytes(CacheDir() / Hash(0)), ReadBytes(server.root() / "promo-a.png")) << c.what;
            // Five more requests means that the planted success mark was not believed.
            EXPECT_EQ(server.MediaRequests().size(), before + 5) << c.what << ": the first app's medium fetched afresh";
        } else {
            EXPECT_TRUE(VisibleTiles(*strip).empty()) << c.what;
            EXPECT_GE(log->CountContaining("is not a folder"), 1) << c.what;
        }
        std::error_code ec;
        // Removing a link leaves its target alone. On a real folder with files in it the call
        // fails, the error is dropped, and the next run wipes the folder.
        fs::remove(CacheDir(), ec);  // the planted folder link, not what it points at
    }
}

TEST_F(PromoServerTest, ABrokenVideoGivesItsTileToTheNextAppAndIsNeverReportedShown) {
    // Complete as a transfer, broken as a video: the file cut where its index would begin.
    const std::string video = ReadBytes(server.root() / "promo-d.mp4");
    std::ofstream(server.root() / "cut.mp4", std::ios::binary) << video.substr(0, video.size() / 3);
    auto apps = PromoServer::FiveApps();
    apps.erase(apps.begin() + 2);  // the good video
    // The broken video goes to the front, so all four tiles depend on its failing: the list is now
    // this one and then four pictures.
    apps.insert(apps.begin(), {"com.roost.promo.cut", 1, "cut.mp4"});
    server.WriteList(apps);
    Run(true);
    const std::vector<std::string> pictures = {Package(0), Package(1), Package(3), Package(4)};
    EXPECT_EQ(VisibleTiles(*strip), pictures);
    // The broken video is missing here too, so a tile is reported once its medium works and not
    // when it is tried.
    EXPECT_EQ(shown, pictures);
    EXPECT_EQ(log->CountContaining("Cross promo tile com.roost.promo.cut hidden: "), 1);
}

TEST_F(PromoServerTest, ACacheFileThatDoesNotDecodeIsFetchedAgainAtTheNextShowing) {
    Run(true);
    ASSERT_EQ(VisibleTiles(*strip).size(), 4u);
    // The record still says downloaded; the file lost its end.
    const fs::path file = CacheDir() / Hash(0);
    const std::string bytes = ReadBytes(file);
    // Half a picture is left under a valid name with its mark still set, so the fault can come to
    // light only when the file is decoded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    const size_t before = server.MediaRequests().size();
    log->Clear();
    Run(false);
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{Package(1), Package(2), Package(3), Package(4)}));
    EXPECT_EQ(log->CountContaining("Cross promo tile com.roost.promo.meadow hidden: "), 1);
    EXPECT_FALSE(fs::exists(file));
    // File and mark are dropped together, which is what makes the next showing download the medium
    // again.
    EXPECT_FALSE(Saved().DicCrossPromo.at(Package(0)).download_success);
    EXPECT_EQ(server.MediaRequests().size(), before) << "not fetched again in the same showing";

    strip->gameObject().SetActive(false);
    strip->gameObject().SetActive(true);
    // The size is tested first, so the first element is not read from an empty list.
    EXPECT_TRUE(RunUntil([&] { return VisibleTiles(*strip).size() == 4 && VisibleTiles(*strip)[0] == Package(0); }));
    // Exactly one more request: the other media still come from the cache.
    EXPECT_EQ(MediaRequests(before + 1).size(), before + 1);
    EXPECT_TRUE(Saved().DicCrossPromo.at(Package(0)).download_success);
}

TEST_F(PromoServerTest, TheCacheKeepsWithinItsBoundDroppingWhatWasShownLongestAgo) {
    // 15 MiB media: a picture with filler after its end (ignored by the decoder).
    std::ofstream(server.root() / "big.png", std::ios::binary)
        << ReadBytes(server.root() / "promo-a.png") + std::string(15u << 20, '\0');
    // The number in the query makes each address, and so each cache name, different, while the
    // server reads the same file for them all.
    auto app = [](int n) { return PromoServer::App{"com.roost.big.n" + std::to_string(n), 0, "big.png?n=" + std::to_string(n)}; };
    std::vector<PromoServer::App> fifty;
    for (int n = 0; n < 50; ++n) fifty.push_back(app(n));
    server.WriteList(fifty);
    Run(true, {}, 4, 10);
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{app(0).package, app(1).package, app(2).package, app(3).package}));
    // Four of these come to a little over 60 MiB and fit within the bound; a fifth would go past
    // it.
    EXPECT_EQ(server.MediaRequests().size(), 4u) << "the rest would not fit the cache";
    EXPECT_LE(PromoDownloader::CacheBytes(), PromoDownloader::MAX_CACHE_BYTES);

    // Two tiles for a new app and one shown before: of the other three, the one shown longest
    // ago makes room.
    server.WriteList({app(10), app(2), app(0), app(1), app(3)});
    Run(false, {}, 2, 10);
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{app(10).package, app(2).package}));
    EXPECT_LE(PromoDownloader::CacheBytes(), PromoDownloader::MAX_CACHE_BYTES);
    EXPECT_FALSE(Saved().DicCrossPromo.at(app(0).package).download_success);
    for (int n : {1, 2, 3, 10}) EXPECT_TRUE(Saved().DicCrossPromo.at(app(n).package).download_success) << n;
    // One more than before: app 10 was fetched, and app 2 came from the cache.
    EXPECT_EQ(server.MediaRequests().size(), 5u);
}

TEST_F(PromoServerTest, ATileShowsWhenItsMediumIsReadyAndEveryEntryBeforeItHasShownOrFailed) {
    auto apps = PromoServer::FiveApps();
    // After the swap the app with the slow picture is third, with two before it and two behind.
    std::swap(apps[1], apps[2]);  // meadow, river, orchard, dusk, harbour
    server.WriteList(apps);
    server.WriteFaults({{"/promo-b.jpg", {{"trickle", 30}}}});
    if (strip) engine::Destroy(&strip->gameObject());
    NewProcess();
    PromoStore::Instance()->Init();
    // Long enough for the others to arrive on a loaded machine, well short of the trickle.
    PromoDownloader::Instance()->timeoutSeconds = 8;
    strip = MakeStrip(4);
    // The two before the slow one show while it still comes; the one after it waits, ready.
    ASSERT_TRUE(RunUntil([&] {
        // Waiting for the fourth entry's file as well proves that its tile is held back by the
        // order and not by its own download.
        return VisibleTiles(*strip).size() == 2 && PromoDownloader::CacheFileExists(Hash(3));
    }, 7));
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{Package(0), Package(2)}));
    EXPECT_EQ(shown, (std::vector<std::string>{Package(0), Package(2)}));
    // The slow one gives up: the rest move up.
    ASSERT_TRUE(RunUntil([&] { return strip->settled(); }, 15));
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{Package(0), Package(2), Package(3), Package(4)}));
    // Tiles are reported in list order, even though the slow entry held up those behind it.
    EXPECT_EQ(shown, VisibleTiles(*strip));
}

}  // namespace
