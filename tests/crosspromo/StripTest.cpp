// The promotion strip against a scripted server: reconciling the list with the saved record and
// the cache, filling the tiles, refusing hostile entries, retrying failures, and taps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "CrossPromoFixture.h"
#include "support/EventLogReader.h"

namespace {

namespace fs = std::filesystem;
using engine::FakeHttpTransport;
using roost_test::cp::CrossPromoContainer;
using roost_test::cp::CrossPromoItem;
using roost_test::cp::PromoStore;
using roost_test::cp::PromoDownloader;

// The address the strip itself has to arrive at from the variable set in the fixture. It is also
// what separates list requests from media requests in the helpers below.
constexpr const char* kList = "https://promo.test/crossApps?package_name=com.roost.birdsort&operation=0";

// Reads a file of the source tree unchanged, in binary. A missing file gives an empty string and
// no error, so a name used in a test has to exist in that folder.
std::string Media(const std::string& name) {
    std::ifstream in(fs::path(ROOST_SOURCE_DIR) / "tools/promo-server/media" / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct App {
    std::string package;
    int type;
    std::string file;
    int v = 1;
};

// Five apps for the usual four tiles, so one is always left over and can move up when another
// drops out. The tests address them by index: 0 is the first picture, 2 the only video and 4 the
// spare.
const std::vector<App> kFive = {{"com.roost.promo.meadow", 0, "promo-a.png"},
                                {"com.roost.promo.orchard", 0, "promo-b.jpg"},
                                {"com.roost.promo.river", 1, "promo-d.mp4"},
                                {"com.roost.promo.dusk", 0, "promo-c.png"},
                                {"com.roost.promo.harbour", 0, "promo-e.jpg"}};

class StripTest : public roost_test::CrossPromoFixture {
protected:
    StripTest() {
        setenv("ROOST_CROSSPROMO_URL", "https://promo.test", 1);
        Install();
        PromoStore::Instance()->Init();
    }
    // A new transport with the same table (a new process keeps the server).
    void Install() {
        auto fake = std::make_unique<FakeHttpTransport>();
        table = fake.get();
        engine::Http::SetTransport(std::move(fake));
    }
    static std::string Url(const App& a) { return "https://cdn.test/" + a.file; }
    // Scripts both halves of the server: the list with its entries in the given order, and a good
    // answer for each app's file with a type taken from its extension. A test that wants one file
    // to fail must set that answer after this call, or it is overwritten. The extra text is raw
    // JSON added behind the apps, for entries that get no media answer.
    void ServeList(const std::vector<App>& apps, const std::string& extra = "") {
        std::string data;
        for (const auto& a : apps) {
            if (!data.empty()) data += ",";
            data += engine::Json{{"package_name", a.package}, {"type", a.type}, {"v", a.v}, {"url_asset", Url(a)}}.dump();
            // Any query is cut off for reading the file, so promo-a.png?t=2 would serve
            // promo-a.png while keeping its own address. Without a question mark, find gives npos
            // and the whole name stays.
            const std::string file = a.file.substr(0, a.file.find('?'));
            const std::string type = file.ends_with(".png") ? "image/png" : file.ends_with(".jpg") ? "image/jpeg" : "video/mp4";
            table->Set(Url(a), {200, Media(file), "", 2, type});
        }
        if (!extra.empty()) data += (data.empty() ? "" : ",") + extra;
        table->Set(kList, {200, R"({"success":true,"data":[)" + data + "]}", "", 2, "application/json"});
    }
    // Every request except those for the list, in the order made and with repeats kept, so a file
    // fetched twice is counted twice.
    std::vector<std::string> MediaRequests() const {
        std::vector<std::string> out;
        for (const auto& u : table->requested())
            if (u != kList) out.push_back(u);
        return out;
    }
    int ListRequests() const { return static_cast<int>(std::count(table->requested().begin(), table->requested().end(), kList)); }
    // Shows a new strip in a "new process" on the same data folder and waits until it settled.
    CrossPromoContainer* NextRun(int tiles = 4) {
        // The old strip goes first and gets a frame to disappear, so it cannot act on the new
        // process's services. The transport is not replaced: request counts go on from run to run
        // and tests compare them with an earlier total. The shown list is cleared, so it covers
        // this run alone.
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        NewProcess();
        PromoStore::Instance()->Init();
        shown.clear();
        strip = MakeStrip(tiles);
        Settle();
        return strip;
    }
    // The result of the wait is not checked here, so a strip that never settles shows up only in
    // the expectations that follow.
    void Settle() {
        RunUntil([&] { return strip->settled(); }, 10);
        Frames(3);
    }
    FakeHttpTransport* table = nullptr;
    CrossPromoContainer* strip = nullptr;
};

TEST_F(StripTest, FirstRunDownloadsAllAndFillsTheTilesInServerOrder) {
    ServeList(kFive);
    strip = MakeStrip(4);
    Settle();
    EXPECT_EQ(ListRequests(), 1);
    // All five files are fetched although there are only four tiles, so the spare is in the cache
    // when a place becomes free.
    EXPECT_EQ(MediaRequests().size(), 5u);
    const std::vector<std::string> firstFour = {kFive[0].package, kFive[1].package, kFive[2].package, kFive[3].package};
    EXPECT_EQ(VisibleTiles(*strip), firstFour);
    EXPECT_EQ(shown, firstFour) << "one show per filled tile";
    for (const auto& a : kFive) {
        const auto& e = Saved().DicCrossPromo.at(a.package);
        EXPECT_TRUE(e.download_success) << a.package;
        // The cache name is the MD5 of the media address, with .mp4 added for videos and no
        // extension for pictures. It depends on neither the version nor the package.
        EXPECT_EQ(e.unique_hash, PromoDownloader::CreateMD5(Url(a)) + (a.type ? ".mp4" : "")) << a.package;
        EXPECT_TRUE(fs::is_regular_file(CacheDir() / e.unique_hash));
    }
    // Picture tiles show their picture; the video tile plays under no cover.
    auto* pictureTile = strip->items()[0].get();
    EXPECT_TRUE(pictureTile->ImageObj->gameObject().activeSelf());
    EXPECT_TRUE(pictureTile->ImageObj->sprite);
    auto* videoTile = strip->items()[2].get();
    // Frames appear only after the player has started, so this waits for the first one; the cover
    // and picture checks after it would mean nothing earlier.
    ASSERT_TRUE(RunUntil([&] { return videoTile->VideoObj->framesShown() > 0; }));
    EXPECT_FALSE(videoTile->CoverObj->activeSelf());
    EXPECT_FALSE(videoTile->ImageObj->gameObject().activeSelf());
}

TEST_F(StripTest, LaterRunsReconcileWithTheCache) {
    ServeList(kFive);
    strip = MakeStrip(4);
    Settle();
    const auto files = CacheFiles();
    ASSERT_EQ(files.size(), 5u);
    // The running total of media requests: 5 after the first run, still 5 with the same list, 6
    // after the raised version, 6 after the dropped app and 7 after the deleted file.
    size_t seen = MediaRequests().size();

    // Same list: tiles from the cache, no media request.
    NextRun();
    EXPECT_EQ(MediaRequests().size(), seen);
    EXPECT_EQ(VisibleTiles(*strip).size(), 4u);
    EXPECT_EQ(shown.size(), 4u);

    // One version raised: only its file is fetched again.
    auto raised = kFive;
    // Only the version changes, from 1 to 2. The address and so the cache name stay the same,
    // which means the file on disk cannot tell that it is outdated; the saved version has to.
    raised[1].v = 2;
    ServeList(raised);
    NextRun();
    ASSERT_EQ(MediaRequests().size(), seen + 1);
    EXPECT_EQ(MediaRequests().back(), Url(kFive[1]));
    EXPECT_EQ(Saved().DicCrossPromo.at(kFive[1].package).v, 2);
    EXPECT_TRUE(Saved().DicCrossPromo.at(kFive[1].package).download_success);
    seen = MediaRequests().size();

    // One app dropped: its file and entry are gone.
    auto dropped = raised;
    dropped.erase(dropped.begin());
    ServeList(dropped);
    NextRun();
    EXPECT_EQ(MediaRequests().size(), seen);
    EXPECT_FALSE(Saved().DicCrossPromo.contains(kFive[0].package));
    EXPECT_EQ(CacheFiles().size(), 4u);
    // The name is worked out from the address, because the saved entry that held it no longer
    // exists.
    EXPECT_FALSE(fs::exists(CacheDir() / PromoDownloader::CreateMD5(Url(kFive[0]))));
    // With the first app gone the others move up one place and the fifth takes the last tile, from
    // the cache and without a request.
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{kFive[1].package, kFive[2].package, kFive[3].package,
                                                                kFive[4].package}));

    // A cache file deleted by hand: downloaded again.
    fs::remove(CacheDir() / Saved().DicCrossPromo.at(kFive[3].package).unique_hash);
    // The saved entry still says the download succeeded, so the strip must also look for the file
    // itself and not rely on the mark alone.
    NextRun();
    ASSERT_EQ(MediaRequests().size(), seen + 1);
    EXPECT_EQ(MediaRequests().back(), Url(kFive[3]));
    EXPECT_EQ(CacheFiles().size(), 4u);
}

TEST_F(StripTest, AnEntryWhoseFileWasDeletedIsNotShownBeforeTheNewOneArrives) {
    ServeList(kFive);
    strip = MakeStrip(4);
    Settle();
    auto raised = kFive;
    // The raised version makes the cached file outdated. As the replacement then fails, the tile
    // must stay away instead of showing the old picture, and the spare app fills the fourth place.
    raised[0].v = 5;
    ServeList(raised);
    table->Set(Url(kFive[0]), {503, "", "", 2, "text/plain"});  // the new version does not come
    NextRun();
    EXPECT_FALSE(Saved().DicCrossPromo.at(kFive[0].package).download_success);
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{kFive[1].package, kFive[2].package, kFive[3].package,
                                                                kFive[4].package}));
}

TEST_F(StripTest, AStripHiddenDuringItsDownloadsIsFilledWhenShownAgain) {
    ServeList(kFive);
    strip = MakeStrip(4);
    // Stops at the moment the list has arrived but the downloads are not done, so that hiding
    // falls between the two.
    RunUntil([&] { return strip->isGetDataSuccess(); });
    strip->gameObject().SetActive(false);
    // The downloader goes on while the strip is hidden. The files are therefore all there before
    // the strip is shown again, and filling it needs no request.
    RunUntil([&] { return !PromoDownloader::Instance()->isDownloading(); });
    Frames(3);
    EXPECT_TRUE(VisibleTiles(*strip).empty());
    EXPECT_TRUE(shown.empty()) << "nothing counts as shown while the strip is hidden";
    const size_t requests = table->requested().size();
    strip->gameObject().SetActive(true);
    EXPECT_TRUE(RunUntil([&] { return VisibleTiles(*strip).size() == 4; }));
    EXPECT_EQ(table->requested().size(), requests) << "no new list request, no new download";
    // Later showings change nothing.
    strip->gameObject().SetActive(false);
    // Hidden and shown with the tiles already filled: a second fill would raise the count of shows
    // above four.
    strip->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(table->requested().size(), requests);
}

TEST_F(StripTest, AFailedListLeavesTheStripEmptyAndIsAskedForAgainAtTheNextShowing) {
    const struct {
        const char* what;
        FakeHttpTransport::Answer answer;
        const char* logged;
    } cases[] = {
        {"404", {404, "", "", 1, "text/html"}, "HTTP 404"},
        {"500", {500, "", "", 1, "text/html"}, "HTTP 500"},
        {"time-out", {0, "", "Operation timed out after 15001 milliseconds", 1}, "Operation timed out after 15001 milliseconds"},
        {"success false", {200, R"({"success":false,"data":[]})", "", 1, "application/json"}, "RESPON DATA FALSE"},
        {"bad JSON", {200, "{", "", 1, "application/json"}, "unreadable response"},
        {"wrong member types", {200, R"({"success":true,"data":[{"package_name":7}]})", "", 1, "application/json"},
         "is not a text"},
        {"no data", {200, R"({"success":true})", "", 1, "application/json"}, "Save Data Cross Promo"},
    };
    for (const auto& c : cases) {
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        table->Set(kList, c.answer);
        log->Clear();
        // The transport counts over all cases, so each round compares with its own starting value.
        const int before = ListRequests();
        strip = MakeStrip(4);
        Frames(5);
        EXPECT_TRUE(VisibleTiles(*strip).empty()) << c.what;
        EXPECT_GE(log->CountContaining(c.logged), 1) << c.what;
        strip->gameObject().SetActive(false);
        strip->gameObject().SetActive(true);
        Frames(5);
        // An answer with success true but no data counts as a list that happens to be empty. It is
        // stored and not asked for again, so the total is 1; after a real failure the second
        // showing asks again, making 2.
        const bool listed = std::string(c.what) == "no data";
        EXPECT_EQ(ListRequests() - before, listed ? 1 : 2) << c.what << ": asked again unless a list arrived";
    }
}

TEST_F(StripTest, EntriesThatCannotTakeATileAreRefusedBeforeAnythingIsDone) {
    // Six entries with four reasons: one unknown type, one repeated package, two bad package ids
    // and two bad addresses, matching the log counts below. The different queries give the entries
    // addresses of their own, so a download started for any of them would stand out among the
    // media requests.
    const std::string refused =
        R"({"package_name":"com.x.unknown","type":2,"v":1,"url_asset":"https://cdn.test/promo-a.png?t=2"},)"
        R"({"package_name":"com.roost.promo.meadow","type":0,"v":1,"url_asset":"https://cdn.test/promo-c.png"},)"
        R"({"package_name":"../../x","type":0,"v":1,"url_asset":"https://cdn.test/promo-a.png?t=3"},)"
        R"({"package_name":"com.x y","type":0,"v":1,"url_asset":"https://cdn.test/promo-a.png?t=4"},)"
        R"({"package_name":"com.x.file","type":0,"v":1,"url_asset":"file:///etc/passwd"},)"
        R"({"package_name":"com.x.plain","type":0,"v":1,"url_asset":"http://cdn.test/promo-a.png"})";
    ServeList({kFive[0], kFive[1]}, refused);
    strip = MakeStrip(4);
    Settle();
    // The second meadow entry points to another picture, which is not requested: the first listing
    // of a package wins and a later one changes nothing.
    EXPECT_EQ(MediaRequests(), (std::vector<std::string>{Url(kFive[0]), Url(kFive[1])}));
    EXPECT_EQ(VisibleTiles(*strip), (std::vector<std::string>{kFive[0].package, kFive[1].package}));
    EXPECT_EQ(Saved().DicCrossPromo.size(), 2u);
    EXPECT_EQ(log->CountContaining("refused: unknown media type 2"), 1);
    EXPECT_EQ(log->CountContaining("refused: listed twice"), 1);
    EXPECT_EQ(log->CountContaining("refused: not a package id"), 2);
    EXPECT_EQ(log->CountContaining("refused: media address refused"), 2);
}

TEST_F(StripTest, HostileStoredNamesTouchNothingOutsideTheCache) {
    const fs::path victim = fs::path(dataDir) / "victim.png";
    std::ofstream(victim, std::ios::binary) << Media("promo-a.png");
    const auto prefs = fs::path(dataDir) / "preferences.db";
    // Both stored names lead out of the cache folder. The first entry is still listed but with
    // version 1 against the stored 9, and the second is no longer listed, so both names come up
    // for deletion, each by a different route.
    engine::Json stored = {{"DicCrossPromo",
                            {{kFive[0].package,
                              {{"url_asset", Url(kFive[0])}, {"package_name", kFive[0].package}, {"type", 0}, {"v", 9},
                               {"unique_hash", "../preferences.db"}, {"download_success", true}}},
                             {"com.gone.app",
                              {{"url_asset", "https://cdn.test/gone.png"}, {"package_name", "com.gone.app"}, {"type", 0}, {"v", 1},
                               {"unique_hash", "../victim.png"}, {"download_success", true}}}}}};
    // Written before the new process and its Init, so the store loads it as if an earlier run had
    // left it.
    engine::Preferences::SetString("ISCrossPromoData", stored.dump());
    NewProcess();
    PromoStore::Instance()->Init();
    ServeList({kFive[0]});
    strip = MakeStrip(4);
    Settle();
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(prefs));
    EXPECT_FALSE(Saved().DicCrossPromo.contains("com.gone.app"));
    const auto& entry = Saved().DicCrossPromo.at(kFive[0].package);
    EXPECT_EQ(entry.unique_hash, PromoDownloader::CreateMD5(Url(kFive[0]))) << "the client's own name replaces the stored one";
    EXPECT_TRUE(entry.download_success);
    // The stored mark of a finished download does not count when the name is not the client's own,
    // so the file is fetched afresh.
    EXPECT_EQ(MediaRequests(), std::vector<std::string>{Url(kFive[0])});
    EXPECT_EQ(VisibleTiles(*strip), std::vector<std::string>{kFive[0].package});
    EXPECT_EQ(log->CountContaining("Refused to delete \"../preferences.db\""), 1);
    EXPECT_EQ(log->CountContaining("Refused to delete \"../victim.png\""), 1);
}

TEST_F(StripTest, ATapOpensAnInstalledAppOrItsStorePage) {
    // The number 42 is not a package id. It must not spoil the list: orchard beside it still has
    // to be recognised as installed.
    std::ofstream(fs::path(dataDir) / "installed_apps.json") << R"(["com.roost.promo.orchard", 42])";
    ServeList(kFive);
    strip = MakeStrip(4);
    Settle();
    const size_t urlsBefore = engine::Application::openedUrls().size();
    strip->items()[1]->ClickAd();  // installed
    strip->items()[0]->ClickAd();  // not installed
    EXPECT_EQ(clicked, (std::vector<std::string>{kFive[1].package, kFive[0].package}));
    const auto lines = roost_test::ReadEventLog(fs::path(dataDir) / "events.jsonl");
    // The log holds lines of several kinds, so a member may be missing from a line; value() then
    // gives an empty text, which matches neither filter.
    std::vector<engine::Json> launcher, store;
    for (const auto& l : lines) {
        if (l.value("service", "") == "launcher") launcher.push_back(l);
        if (l.value("event", "") == "attribute_and_open_store") store.push_back(l);
    }
    ASSERT_EQ(launcher.size(), 1u);
    EXPECT_EQ(launcher[0]["event"], "open_app");
    EXPECT_EQ(launcher[0]["id"], kFive[1].package);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["params"]["app_id"]["value"], kFive[0].package);
    EXPECT_EQ(store[0]["params"]["campaign"]["value"], "ListIcon");
    // Two taps add just one opened address. The installed app goes through the launcher, and only
    // meadow leads to a store page.
    ASSERT_EQ(engine::Application::openedUrls().size(), urlsBefore + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://store.test/app?id=com.roost.promo.meadow");
    EXPECT_EQ(log->Count("Click Ad: com.roost.promo.orchard"), 1);

    // Ids that are not package ids reach neither the launcher nor the store.
    for (const char* id : {"com.roost.promo.orchard/../x", "a..b", "com.x&referrer=y", "com.x\nhttps://evil"})
        PromoStore::Instance()->OpenOtherApp(id);
    // The ids carry a path step, an empty part between two dots, an extra query parameter and a
    // line break. Since neither the addresses nor the event log have grown, they were turned away
    // before either route was taken.
    EXPECT_EQ(engine::Application::openedUrls().size(), urlsBefore + 1);
    EXPECT_EQ(roost_test::ReadEventLog(fs::path(dataDir) / "events.jsonl").size(), lines.size());
}

TEST_F(StripTest, AVideoThatCannotBePlayedHidesItsTile) {
    // Passes the download checks (an MP4 box header) but holds no video.
    std::string notAVideo("\0\0\0\x18" "ftypisom\0\0\0\0isommp41", 24);
    // The length 24 above is needed because the text begins with zero bytes, at which a plain C
    // string would end. The literal is split after \x18 because the f of ftyp is a hex digit and
    // would be read as part of the escape.
    notAVideo += std::string(200, '\0');
    ServeList({kFive[2], kFive[0]});
    // Set after ServeList, which has already scripted the real video for this address.
    table->Set(Url(kFive[2]), {200, notAVideo, "", 2, "video/mp4"});
    strip = MakeStrip(4);
    Settle();
    // The picture behind it takes the first tile, and only the picture counts as shown.
    EXPECT_EQ(VisibleTiles(*strip), std::vector<std::string>{kFive[0].package});
    EXPECT_EQ(shown, std::vector<std::string>{kFive[0].package});
    EXPECT_EQ(log->CountContaining("Cross promo tile com.roost.promo.river hidden"), 1);
}

TEST_F(StripTest, AVideoThatDoesNotStartWithinFiveSecondsHidesItsTile) {
    ServeList({kFive[0]});
    strip = MakeStrip(1);
    // The single tile first takes its picture in the normal way, so that afterwards the wait for
    // the video can be run on it by hand with nothing else going on.
    Settle();
    CrossPromoItem* item = strip->items()[0].get();
    // A pipe nobody writes to: opening it waits for ever.
    const fs::path pipe = fs::path(dataDir) / "never.mp4";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    item->VideoObj->gameObject().SetActive(true);
    item->VideoObj->steppedVerdictSeconds = 0.05;
    item->StartCoroutine(item->WaitVideoPlayer(pipe.string()));
    // 4.9 s is just inside the limit of 5 s and the further 0.2 s makes 5.1 s, so the two checks
    // close in on the limit from both sides.
    Advance(4.9);
    EXPECT_TRUE(item->gameObject().activeSelf());
    Advance(0.2);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(log->CountContaining("the video did not start within 5 s"), 1);
    // Let the worker go: the writer end opens and closes, the reader sees the end of the file.
    const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK the open fails at once if nobody is reading, instead of waiting as the
    // reader does. The descriptor may then be negative, and there is nothing to close.
    if (fd >= 0) close(fd);
}

TEST_F(StripTest, WithNoRealServerConfiguredTheStripAsksNothing) {
    ServeList(kFive);
    // The host's last part decides: upper case, a final dot and a closing slash still leave it
    // "example", while example.test ends in "test" and is asked.
    const struct {
        const char* base;  // null: the variable unset (the settings' address, empty in tests)
        bool asks;
    } cases[] = {
        {"https://promo.roost.example", false},
        {"https://PROMO.Roost.Example./", false},
        {"https://example", false},
        {nullptr, false},
        {"https://promo.test", true},
        {"https://example.test", true},
    };
    for (const auto& c : cases) {
        if (strip) engine::Destroy(&strip->gameObject());
        Frames(1);
        // The variable is set before the new process and its strip exist, so whatever they read at
        // the start is already this case's address.
        if (c.base) setenv("ROOST_CROSSPROMO_URL", c.base, 1);
        else unsetenv("ROOST_CROSSPROMO_URL");
        Install();
        NewProcess();
        PromoStore::Instance()->Init();
        log->Clear();
        strip = MakeStrip(4);
        Frames(5);
        // A second showing gives the strip another chance to ask. It must still make no request
        // without a server, and must not repeat its message.
        strip->gameObject().SetActive(false);
        strip->gameObject().SetActive(true);
        Frames(5);
        const std::string base = c.base ? c.base : "(unset)";
        EXPECT_EQ(table->requested().empty(), !c.asks) << base;
        EXPECT_EQ(log->CountContaining("Cross promo: no server configured"), c.asks ? 0 : 1) << base << ": said once";
    }
}

TEST_F(StripTest, AfterTheServicesAreGoneTheStripDoesNothing) {
    ServeList(kFive);
    strip = MakeStrip(4);
    Settle();
    ASSERT_EQ(VisibleTiles(*strip).size(), 4u);
    // A copy and not a reference: the store that holds the record is destroyed below, and the
    // entry is used after that.
    const auto entry = Saved().DicCrossPromo.at(kFive[1].package);
    // As at quit: the services are destroyed before the popup.
    engine::Destroy(&PromoStore::Instance()->gameObject());
    engine::Destroy(&PromoDownloader::Instance()->gameObject());
    engine::Destroy(&roost_test::cp::ServerCommunication::Instance()->gameObject());
    Frames(1);
    const size_t requests = table->requested().size();
    // Each of these calls reaches for a service whose Instance() now returns null. They must
    // return without a crash and without a request.
    strip->items()[0]->ClickAd();
    strip->CrossPromoInit();
    strip->ShowCrossAd();
    strip->OnApplicationQuit();
    // The entry is marked as downloaded, but with no downloader the tile cannot get its picture,
    // so it has to hide instead of staying empty.
    strip->items()[1]->Init(entry);
    Frames(3);
    EXPECT_EQ(table->requested().size(), requests);
    EXPECT_FALSE(strip->items()[1]->gameObject().activeSelf()) << "a picture tile with no downloader hides";
    EXPECT_GE(log->Count(engine::LogLevel::Warning, "[Singleton] Singleton was already destroyed by quiting game. Returning null"), 1);
}

}  // namespace
