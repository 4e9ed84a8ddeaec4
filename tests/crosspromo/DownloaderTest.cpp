// The media downloader: cache names, batches of two, marks in the saved record, one routine
// that merges new work, checks on what arrived, and a cache that only its own names reach.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CrossPromoFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::FakeHttpTransport;
using roost_test::cp::CrossPromoData;
using roost_test::cp::PromoStore;
using roost_test::cp::PromoDownloader;

// Read in binary so the bytes match what a server would send. A file that cannot be opened gives
// an empty string, not an error.
std::string Media(const char* name) {
    std::ifstream in(fs::path(ROOST_SOURCE_DIR) / "tools/promo-server/media" / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the downloader against a table of prepared answers instead of a network. Entries go into
// the saved record first, because that is where the downloader marks its successes, and allDone
// counts how often it reported an emptied queue.
class DownloaderTest : public roost_test::CrossPromoFixture {
protected:
    DownloaderTest() {
        auto fake = std::make_unique<FakeHttpTransport>();
        // Taken before the move below hands the transport over; from then on this is a plain
        // pointer that owns nothing.
        table = fake.get();
        engine::Http::SetTransport(std::move(fake));
        PromoStore::Instance()->Init();
        downloader = PromoDownloader::Instance();
        allDoneListening = downloader->AllDownloadDoneCallback.Connect([this] { ++allDone; });
    }
    // An entry saved under its package, served as a PNG unless said otherwise.
    CrossPromoData Entry(const std::string& package, const std::string& url, int type = 0) {
        CrossPromoData d{url, package, type, 1, "", false};
        // The name is worked out before the entry is saved, so the saved copy and the returned one
        // both carry it. The package is the key: a second entry for the same package replaces the
        // first, along with its success mark.
        d.unique_hash = PromoDownloader::CacheName(d);
        Saved().DicCrossPromo[package] = d;
        return d;
    }
    void Serve(const std::string& url, const char* file = "promo-a.png", const char* type = "image/png", int polls = 2) {
        table->Set(url, {200, Media(file), "", polls, type});
    }
    FakeHttpTransport* table = nullptr;
    PromoDownloader* downloader = nullptr;
    int allDone = 0;
    // Declared after allDone, so it is destroyed first and its callback never outlives the
    // counter.
    engine::ui::Connection allDoneListening;
};

TEST_F(DownloaderTest, CacheNamesAreTheUpperCaseMd5OfTheAddressAsAscii) {
    // The first three rows share one hash and differ in the extension alone. The accented letter
    // is two bytes in UTF-8 but becomes one "?", which gives the same name as the row with a
    // literal question mark: two such addresses share one cache file.
    const struct {
        const char* url;
        int type;
        const char* name;
    } cases[] = {
        {"https://cdn.test/video.mp4", 1, "66E3949F12F10FDDBA57C47C1D8B9675.mp4"},
        {"https://cdn.test/video.mp4", 0, "66E3949F12F10FDDBA57C47C1D8B9675"},
        {"https://cdn.test/video.mp4", 2, "66E3949F12F10FDDBA57C47C1D8B9675.mp4"},  // any type above 0
        {"https://cdn.test/caf\xc3\xa9.png", 0, "1ACA905BF73B5736831E10C3E8395FFD"},  // é as "?"
        {"https://cdn.test/caf?.png", 0, "1ACA905BF73B5736831E10C3E8395FFD"},
        {"https://cdn.test/\xf0\x9f\x90\xa6/x.png", 0, "E313AC8689205D0BCFCDF2176E3052C2"},  // a four-byte character, one "?"
    };
    for (const auto& c : cases) {
        CrossPromoData d{c.url, "p", c.type, 1, "", false};
        EXPECT_EQ(PromoDownloader::CacheName(d), c.name) << c.url;
    }
    EXPECT_EQ(PromoDownloader::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(DownloaderTest, FiveEntriesGoInBatchesOfTwoTwoAndOneWithOneAllDone) {
    std::vector<CrossPromoData> list;
    for (int i = 0; i < 5; ++i) {
        const std::string url = "https://cdn.test/" + std::to_string(i) + ".png";
        Serve(url);
        list.push_back(Entry("p.app" + std::to_string(i), url));
    }
    downloader->Download(list);
    std::vector<size_t> started;
    for (int frame = 0; frame < 20 && allDone == 0; ++frame) {
        // Counted before the frame runs, so the first value shows what Download started by itself.
        // The expected steps begin with 2, not 0: the first batch is requested within the call.
        started.push_back(table->requested().size());
        Frames(1);
    }
    EXPECT_EQ(allDone, 1);
    // Requests seen per frame grow 2, 4, 5: a batch starts only when the last one ended.
    std::vector<size_t> steps;
    // Folds repeats together, so 2, 2, 4, 4, 5 becomes 2, 4, 5 and the check does not depend on
    // how many frames a batch takes.
    for (size_t n : started)
        if (steps.empty() || steps.back() != n) steps.push_back(n);
    EXPECT_EQ(steps, (std::vector<size_t>{2, 4, 5}));
    for (const auto& [id, e] : Saved().DicCrossPromo) EXPECT_TRUE(e.download_success) << id;
    // The number is what is still queued after a batch: 5 - 2 = 3, then 3 - 2 = 1, then 1 - 1 = 0.
    EXPECT_EQ(log->Count("All Download Finish, remaining 3"), 1);
    EXPECT_EQ(log->Count("All Download Finish, remaining 1"), 1);
    EXPECT_EQ(log->Count("All Download Finish, remaining 0"), 1);
    EXPECT_EQ(CacheFiles().size(), 5u);
    // Further frames would bring out a second all-done signal if the routine reported twice.
    Frames(10);
    EXPECT_EQ(allDone, 1);
    // The record was saved after the batches.
    EXPECT_NE(engine::Preferences::Get("ISCrossPromoData")->find("\"download_success\":true"), std::string::npos);
}

TEST_F(DownloaderTest, AFailedEntryStaysUnmarkedAndTheOthersOfItsBatchAreMarked) {
    Serve("https://cdn.test/good.png");
    table->Set("https://cdn.test/bad.png", {404, "", "", 1, "text/plain"});
    const auto good = Entry("p.good", "https://cdn.test/good.png");
    const auto bad = Entry("p.bad", "https://cdn.test/bad.png");
    // The failing entry goes first, which shows that a failure does not stop the one queued behind
    // it.
    downloader->Download({bad, good});
    ASSERT_TRUE(RunUntil([&] { return allDone == 1; }));
    EXPECT_TRUE(Saved().DicCrossPromo["p.good"].download_success);
    EXPECT_FALSE(Saved().DicCrossPromo["p.bad"].download_success);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "https://cdn.test/bad.png | HTTP 404"), 1);
    // A failed transfer leaves no file behind, not even an empty one.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{good.unique_hash});
}

TEST_F(DownloaderTest, OneDownloadMarksEverySavedEntryWithThatAddress) {
    Serve("https://cdn.test/shared.png");
    const auto a = Entry("p.one", "https://cdn.test/shared.png");
    Entry("p.two", "https://cdn.test/shared.png");
    // One entry is handed over; the other is known from the saved record alone and is found there
    // by its address.
    downloader->Download({a});
    ASSERT_TRUE(RunUntil([&] { return allDone == 1; }));
    EXPECT_TRUE(Saved().DicCrossPromo["p.one"].download_success);
    EXPECT_TRUE(Saved().DicCrossPromo["p.two"].download_success);
    EXPECT_EQ(log->Count("Check By Url Success https://cdn.test/shared.png p.two"), 1);
}

TEST_F(DownloaderTest, ANewDownloadMergesIntoTheRunningQueueWithoutDuplicates) {
    // Three polls instead of the default two keep the first batch under way when the second call
    // comes.
    for (const char* u : {"https://cdn.test/a.png", "https://cdn.test/b.png", "https://cdn.test/c.png"}) Serve(u, "promo-a.png", "image/png", 3);
    const auto a = Entry("p.a", "https://cdn.test/a.png");
    const auto b = Entry("p.b", "https://cdn.test/b.png");
    const auto c = Entry("p.c", "https://cdn.test/c.png");
    downloader->Download({a, b});
    Frames(1);
    downloader->Download({a, b, c, c});  // a and b are downloading, c is new (once)
    ASSERT_TRUE(RunUntil([&] { return allDone >= 1; }));
    // Time for a second routine, had one been started, to finish and raise the count.
    Frames(10);
    EXPECT_EQ(allDone, 1) << "one routine, one emptied queue";
    EXPECT_EQ(table->requested(), (std::vector<std::string>{"https://cdn.test/a.png", "https://cdn.test/b.png", "https://cdn.test/c.png"}));
    EXPECT_TRUE(Saved().DicCrossPromo["p.c"].download_success);
}

TEST_F(DownloaderTest, WhatArrivesMustBeTheMediumTheEntryPromises) {
    std::string png = Media("promo-a.png");
    std::string huge = png;
    // A PNG has its width in bytes 16 to 19, high byte first: 0x13 * 256 + 0x88 = 4864 + 136 =
    // 5000. The picture data is untouched, so the size is judged from the header.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);  // width 5000 in the header
    // Each row breaks one promise and names the reason expected in the log. The last body is one
    // byte over 16 MiB and no picture either, so its reason also shows that size is judged first.
    const struct {
        const char* what;
        int type;
        FakeHttpTransport::Answer answer;
        const char* reason;
    } cases[] = {
        {"a page instead of a picture", 0, {200, "<html></html>", "", 1, "image/png"}, "neither a PNG nor a JPEG"},
        {"a picture named as a page", 0, {200, png, "", 1, "text/html"}, "unexpected content type \"text/html\""},
        {"a picture over 4096 wide", 0, {200, huge, "", 1, "image/png"}, "larger than 4096x4096"},
        {"a picture for a video", 1, {200, png, "", 1, "video/mp4"}, "not an MP4 video"},
        {"a video named as a picture", 1, {200, Media("promo-d.mp4"), "", 1, "image/png"}, "for a video"},
        {"a medium over 16 MiB", 0, {200, std::string(16u * 1024 * 1024 + 1, 'x'), "", 1, "image/png"}, "body larger than"},
    };
    // The counter is not reset between cases, so each one waits for the next number. The signal
    // comes even when the only entry in the queue failed.
    int expectedDone = 0;
    for (const auto& c : cases) {
        const std::string url = std::string("https://cdn.test/") + (c.type ? "m.mp4" : "m.png");
        table->Set(url, c.answer);
        // Saving the entry again replaces the one from the case before, so its mark starts out
        // false.
        const auto e = Entry("p.media", url, c.type);
        downloader->Download({e});
        ++expectedDone;
        ASSERT_TRUE(RunUntil([&] { return allDone == expectedDone; })) << c.what;
        EXPECT_FALSE(Saved().DicCrossPromo["p.media"].download_success) << c.what;
        EXPECT_EQ(log->CountContaining(c.reason), 1) << c.what;
        EXPECT_TRUE(CacheFiles().empty()) << c.what << ": nothing left in the cache";
        log->Clear();
    }
}

TEST_F(DownloaderTest, OnlyCacheNamesReachTheDisk) {
    // Something the caller should never touch, beside and above the cache folder.
    fs::create_directories(CacheDir());
    const fs::path prefs = fs::path(dataDir) / "preferences.db";
    const fs::path victim = fs::path(dataDir) / "victim.png";
    // A real picture, so that SetImage would have something to show if it followed the path.
    std::ofstream(victim) << Media("promo-a.png");
    const auto prefsSize = fs::file_size(prefs);
    auto* image = engine::GameObject::Create("Picture")->AddComponent<engine::ui::Image>();
    // The refused names climb out of the folder, are absolute or empty, use lower case, have 31
    // digits instead of 32, carry another extension, or begin like a valid name and go on as a
    // path.
    for (const char* name : {"../../preferences.db", "../preferences.db", "../victim.png", "/etc/passwd", "",
                             "0cc175b9c0f1b6a831c399e269772661", "0CC175B9C0F1B6A831C399E26977266", "0CC175B9C0F1B6A831C399E269772661.png",
                             "0CC175B9C0F1B6A831C399E269772661.mp4/../../victim.png"}) {
        EXPECT_FALSE(PromoDownloader::CachePath(name)) << name;
        EXPECT_FALSE(downloader->DeleteFile(name)) << name;
        EXPECT_FALSE(downloader->SetImage(image, name)) << name;
        EXPECT_FALSE(image->sprite) << name;
        // The name sits in the entry's hash field, so the downloader has to refuse it before
        // asking for the address.
        CrossPromoData d{"https://cdn.test/x.png", "p.x", 0, 1, name, false};
        downloader->Download({d});
    }
    Frames(5);
    EXPECT_TRUE(table->requested().empty()) << "nothing downloaded under a refused name";
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(fs::file_size(prefs), prefsSize);
    EXPECT_TRUE(CacheFiles().empty());
    // Names of the right form are accepted, so the refusals above come from the form of the names
    // and not from the empty folder.
    EXPECT_TRUE(PromoDownloader::CachePath("0CC175B9C0F1B6A831C399E269772661"));
    EXPECT_TRUE(PromoDownloader::CachePath("0CC175B9C0F1B6A831C399E269772661.mp4"));
}

TEST_F(DownloaderTest, DeletingAMissingFileIsLoggedNotRaised) {
    // The name is well formed, so the call gets as far as looking for the file.
    EXPECT_FALSE(downloader->DeleteFile("0CC175B9C0F1B6A831C399E269772661"));
    EXPECT_EQ(log->Count("NOT FOUND FILE 0CC175B9C0F1B6A831C399E269772661"), 1);
}

}  // namespace
