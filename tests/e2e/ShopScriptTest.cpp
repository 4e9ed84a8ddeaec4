// The shop against the real game, off-screen: what a new player sees on each page, a purchase
// with exactly the price (kept whole when the game is killed right after the tap), a price one
// gem short, and a background bought during a level showing at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/render/PixelImage.h"
#include "engine/storage/Preferences.h"
#include "BranchLayout.h"
#include "RoostProcess.h"

namespace e2e {
namespace {

// The player's records before the game starts (members left out keep their defaults).
void Seed(const RoostProcess& roost, const std::string& key, const std::string& record) {
    // The data path belongs to the whole test process: it is pointed at the game's folder for this
    // one write and then put back. The store is closed in between, so that the record is there for
    // the game, which runs as another process. Call this before the game starts.
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(roost.dir().string());
    engine::Preferences::SetString(key, record);
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(before);
}

// The balance, and no first-run gift replacing it.
void SeedGems(const RoostProcess& roost, int gems) {
    Seed(roost, "UserData", "{\"Gem\":" + std::to_string(gems) + ",\"IsFirstOpen\":false}");
}

// The parameter as text, whatever its JSON type: a string comes without quotes and anything else
// is dumped, so both "750" and 750 give 750. The event must carry the parameter, as there is no
// fallback.
std::string Param(const engine::Json& event, const char* name) {
    const auto& v = event["params"][name]["value"];
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Level 1 lays its bar out once more at its first frame's end; its buttons come back 2 s later.
constexpr const char* kOpenShop = "await active LevelTitle 20\n"
                                  "wait 3\n"
                                  "tap BtnShop\n";

// Nothing is seeded, so the game starts from its own defaults. The checks are all in the script,
// and the test itself looks only at the exit status, printing the error output when it is not 0.
TEST(ShopScriptTest, ANewPlayerSeesSkinZeroInUseAndPricesOrVideoCountsOnEveryPage) {
    RoostProcess roost;
    // Each tab is checked for the item in use, one with a gem price and one with a video count.
    // The check that ShopBackground1 is inactive comes while the branch tab is open: changing tabs
    // must hide the other page's items.
    const auto script = roost.Write("s.txt", std::string(kOpenShop) +
                                                 "expect active ShopBackground0/BtnSelected\n"
                                                 "expect text ShopBackground1/Value 750\n"
                                                 "expect text ShopBackground2/Value 0/3\n"
                                                 "tap TabBirdSkin\n"
                                                 "expect active ShopBirdSkin0/BtnSelected\n"
                                                 "expect text ShopBirdSkin1/Value 1000\n"
                                                 "expect text ShopBirdSkin2/Value 0/5\n"
                                                 "tap TabBranch\n"
                                                 "expect active ShopBranch0/BtnSelected\n"
                                                 "expect text ShopBranch1/Value 500\n"
                                                 "expect text ShopBranch2/Value 0/3\n"
                                                 "expect inactive ShopBackground1\n"
                                                 "expect text PopupShop/GemValue 0\n"
                                                 "tap PopupShop/BtnClose\n"
                                                 "expect inactive PopupShop\n"
                                                 "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
}

TEST(ShopScriptTest, TheExactPriceBuysTheBackgroundAndAKillRightAfterTheTapKeepsPaymentAndItem) {
    RoostProcess roost;
    SeedGems(roost, 750);
    // The long wait holds the game open far past the 120 s deadline below, so it is still running
    // when the signal is sent.
    const auto script = roost.Write("s.txt", std::string(kOpenShop) +
                                                 "tap ShopBackground1/BtnGem\n"
                                                 "expect active ShopBackground1/BtnSelected\n"
                                                 "wait 100000   # killed here\n");
    // Started with fork and not Headless, which would return only after the game had ended; here
    // the test needs the process id while the game runs.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Named strings, because the pointers handed to execl must stay valid until the call
        // replaces the process.
        const std::string exe = RoostProcess::Executable(), dir = roost.dir().string(), s = script.string();
        execl(exe.c_str(), "roost", "--headless", "--data-dir", dir.c_str(), "--script", s.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without unwinding, so its copy of
        // roost does not remove the folder the parent still uses, and no further test runs in the
        // child. The parent then sees exited become true.
        _exit(127);
    }
    // Killed as soon as the purchase is reported: no quit, no background, nothing saved later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool reported = false, exited = false;
    int status = 0;
    // Ends on the first of three things: the purchase is in the log, the child has ended, or time
    // is up. Every pass reads the log anew, with a 5 ms pause so that the kill follows closely on
    // the event.
    while (!reported && !exited && std::chrono::steady_clock::now() < deadline) {
        reported = !roost.LogLines("firebase_analytics", "economy_spend").empty();
        // With WNOHANG, waitpid returns 0 while the child runs and its id once it has ended. That
        // call also reaps the child, so the id must not be signalled after it.
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The blocking waitpid matters as much as the signal: the game must be gone before Record
    // opens the same store from this process.
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(reported) << "the purchase was never reported";
    ASSERT_FALSE(exited) << "the game ended by itself";

    // Read again after the kill, when the log can no longer grow, so a second spend event written
    // late would be counted too.
    const auto spends = roost.LogLines("firebase_analytics", "economy_spend");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(Param(spends[0], "item_name"), "UnlockBackground1");
    EXPECT_EQ(Param(spends[0], "value"), "750");
    // The event goes out a moment before the store's commit: a kill in between leaves neither.
    const engine::Json save = roost.Record("SaveGameData"), user = roost.Record("UserData");
    ASSERT_TRUE(save.is_object() && user.is_object());
    // Background 0 is owned from the start, so a stored purchase reads [0, 1].
    const bool owned = save["unlockBackgrounds"] == engine::Json::array({0, 1});
    // Compares two truths, not two values: item and payment must be stored together or not at all.
    // Owned with 0 gems passes, and so does not owned with 750 gems. Owned with 750, or not owned
    // with 0, fails.
    EXPECT_EQ(owned, user["Gem"] == 0) << save.dump() << " " << user.dump();
    if (owned) EXPECT_EQ(save["selectedBackground"], 1);
    else EXPECT_EQ(user["Gem"], 750);
}

// The price is 750 and the balance 749, so this is the nearest balance that must be refused. The
// tap is still sent to the locked button; afterwards the same button, the old selection and the
// balance must all be unchanged.
TEST(ShopScriptTest, OneGemShortTheGemButtonDoesNotPressAndNothingIsSpent) {
    RoostProcess roost;
    SeedGems(roost, 749);
    const auto script = roost.Write("s.txt", std::string(kOpenShop) +
                                                 "expect text ShopBackground1/Value 750\n"
                                                 "expect active ShopBackground1/BtnGem/Locked\n"
                                                 "tap ShopBackground1/BtnGem\n"
                                                 "expect active ShopBackground1/BtnGem\n"
                                                 "expect active ShopBackground0/BtnSelected\n"
                                                 "expect text PopupShop/GemValue 749\n"
                                                 "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // The script has checked the screen; these lines check what outlives the run. No spend event
    // was logged, and the store still holds 749 gems and background 0 alone.
    EXPECT_TRUE(roost.LogLines("firebase_analytics", "economy_spend").empty());
    EXPECT_EQ(roost.Record("UserData")["Gem"], 749);
    EXPECT_EQ(roost.Record("SaveGameData")["unlockBackgrounds"], engine::Json::array({0}));
}

TEST(ShopScriptTest, ABackgroundBoughtDuringALevelShowsAtOnce) {
    RoostProcess roost;
    SeedGems(roost, 750);
    const auto before = roost.dir() / "before.png", after = roost.dir() / "after.png";
    // Both pictures are taken just after the shop is closed, so the popup is in neither of them.
    // Between the two lies only the purchase, which leaves the background as the expected
    // difference.
    const auto script = roost.Write("s.txt", std::string(kOpenShop) +
                                                 "tap PopupShop/BtnClose\n"
                                                 "screenshot " + before.string() + "\n"
                                                 "tap BtnShop\n"
                                                 "tap ShopBackground1/BtnGem\n"
                                                 "tap PopupShop/BtnClose\n"
                                                 "screenshot " + after.string() + "\n"
                                                 "dump " + (roost.dir() / "dump.json").string() + "\n"
                                                 "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream dumped(roost.dir() / "dump.json");
    // Parsed without exceptions: a missing or cut-off dump gives a value that is not an object,
    // and the next line ends the test before any member is read.
    const auto dump = engine::Json::parse(dumped, nullptr, false);
    ASSERT_TRUE(dump.is_object() && dump["shop"].is_object());
    EXPECT_EQ(dump["shop"]["open"], false);
    EXPECT_EQ(dump["shop"]["Background"]["owned"], engine::Json::array({0, 1}));
    EXPECT_EQ(dump["shop"]["Background"]["selected"], 1);
    EXPECT_EQ(dump["shop"]["BirdSkin"]["selected"], 0);
    EXPECT_EQ(dump["gems"], 0);
    const auto a = engine::PixelImage::LoadPNG(before.string()), b = engine::PixelImage::LoadPNG(after.string());
    ASSERT_TRUE(a && b);
    // The sky between the two columns, where no branch or bird stands (below the first level's caption).
    int changed = 0;
    // y takes 510 to 690 and x takes 450 to 630, both in steps of 20, which makes 10 rows of 10
    // points.
    for (int y = 510; y < 710; y += 20)
        for (int x = 450; x < 650; x += 20) {
            const auto p = a->At(x, y), q = b->At(x, y);
            // Sums the differences of the three colour channels, so small shifts do not count. A
            // change of 20 in each channel gives 60 and is ignored; 21 in each gives 63 and
            // counts.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
        }
    EXPECT_GT(changed, 80) << "of 100 sampled points";
}

// How many of the 21 x 21 points sampled around (x, y) differ clearly between two pictures.
int Changed(const engine::PixelImage& a, const engine::PixelImage& b, int x0, int y0) {
    // The loops do not clip the square to the picture, so the centre must lie at least 100 pixels
    // inside each edge, and both pictures must have the same size.
    int changed = 0;
    for (int y = y0 - 100; y <= y0 + 100; y += 10)
        for (int x = x0 - 100; x <= x0 + 100; x += 10) {
            const auto p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
        }
    return changed;
}

TEST(ShopScriptTest, ABranchStyleChosenInTheLobbyShowsFromTheNextLevel) {
    // Two returning players who own the second style; one puts it in use in the lobby.
    engine::PixelImage shots[2];
    // The counter has three uses: it decides whether the script picks the style, it is the
    // selectedBranch expected in the store, and it is the picture's place in shots. Each pass has
    // its own RoostProcess, so nothing carries over from the first player to the second.
    for (int chooses = 0; chooses < 2; ++chooses) {
        RoostProcess roost;
        // With the shuffle off, both runs lay out level 1 alike, so branch 2 is the same empty
        // branch in both pictures.
        roost.KeepBranchOrder();
        Seed(roost, "UserData", R"({"IsFirstOpen":false})");
        Seed(roost, "SaveGameData", R"({"isFirstLoad":false,"unlockedBranchs":[0,1]})");
        const auto shot = roost.dir() / "level.png";
        // The two scripts differ only by the lines that put style 1 in use. The parentheses around
        // the choice are needed, because + binds tighter than ?: does.
        const auto script = roost.Write(
            "s.txt", std::string("await active BtnShopLobby 20\n"
                                 "tap BtnShopLobby\n"
                                 "tap TabBranch\n") +
                         (chooses ? "tap ShopBranch1/BtnUse\nexpect active ShopBranch1/BtnSelected\n" : "") +
                         "tap PopupShop/BtnClose\n"
                         "tap BtnPlay\n"
                         "wait 3\n"
                         "screenshot " + shot.string() + "\n"
                         "quit\n");
        const ProcessResult run = roost.Headless("--script " + script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(roost.Record("SaveGameData")["selectedBranch"], chooses);
        // Loaded into memory here, because the folder and the picture in it are removed when roost
        // goes out of scope at the end of the pass.
        auto image = engine::PixelImage::LoadPNG(shot.string());
        ASSERT_TRUE(image);
        shots[chooses] = std::move(*image);
    }
    // Branch 2 of level 1 stands empty: around it only its wood differs.
    int x = 0, y = 0;
    // The size given must be that of the screenshots, because the point that comes back is used as
    // a pixel position in them.
    ASSERT_TRUE(BranchWindowPoint(2, 1080, 1920, x, y));
    // The count is held between two limits. At 20 or fewer the new style did not show; at 300 or
    // more of the 441 points something larger, such as the background, changed as well.
    const int changed = Changed(shots[0], shots[1], x, y);
    EXPECT_GT(changed, 20) << "of 441 points sampled around the empty branch";
    EXPECT_LT(changed, 300) << "more than the wood changed";
}

// Four ads are opened: finished, closed, finished, finished. The count goes from 0/3 to 1/3, stays
// at 1/3 after the closed one, then reaches 2/3, and the last one unlocks the item. Unlocking also
// puts it in use, so background 0 offers BtnUse again.
TEST(ShopScriptTest, ThreeWatchedVideosUnlockTheBackgroundAndAClosedOneCountsNothing) {
    RoostProcess roost;
    const auto dump = roost.dir() / "dump.json";
    // Each press asks for a rewarded ad; it shows once loaded, and the ad commands end it.
    const auto script = roost.Write("s.txt", std::string(kOpenShop) +
                                                 "expect text ShopBackground2/Value 0/3\n"
                                                 "tap ShopBackground2/BtnAd\n"
                                                 "wait 1\n"
                                                 "ad finish\n"
                                                 "wait 1\n"
                                                 "expect text ShopBackground2/Value 1/3\n"
                                                 "tap ShopBackground2/BtnAd\n"
                                                 "wait 1\n"
                                                 "ad close\n"
                                                 "wait 1\n"
                                                 "expect text ShopBackground2/Value 1/3\n"
                                                 "tap ShopBackground2/BtnAd\n"
                                                 "wait 1\n"
                                                 "ad finish\n"
                                                 "wait 1\n"
                                                 "expect text ShopBackground2/Value 2/3\n"
                                                 "tap ShopBackground2/BtnAd\n"
                                                 "wait 1\n"
                                                 "ad finish\n"
                                                 "wait 1\n"
                                                 "expect active ShopBackground2/BtnSelected\n"
                                                 "expect active ShopBackground0/BtnUse\n"
                                                 "dump " + dump.string() + "\n"
                                                 "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;

    std::ifstream in(dump);
    const auto d = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["shop"]["Background"]["owned"], engine::Json::array({0, 2}));
    EXPECT_EQ(d["shop"]["Background"]["selected"], 2);
    // The counts are keyed by item number as text, hence "2". The value is 3 although four ads
    // were shown.
    EXPECT_EQ(d["shop"]["Background"]["videos"]["2"], 3);
    // The dump above came from the running game; this is the stored record. Both must agree, or
    // the unlock would be lost at the next start.
    const engine::Json save = roost.Record("SaveGameData");
    EXPECT_EQ(save["unlockBackgrounds"], engine::Json::array({0, 2}));
    EXPECT_EQ(save["BackgroundUnlockCount"]["2"], 3);

    // Three rewards, each reported with the unlock's position; the closed ad reported none.
    const auto rewards = roost.LogLines("firebase_analytics", "ad_video_reward");
    ASSERT_EQ(rewards.size(), 3u);
    for (const auto& r : rewards) {
        EXPECT_EQ(Param(r, "ad_video_position"), "UnlockBackground2");
        EXPECT_EQ(Param(r, "ad_video_rewardType"), "Background");
    }
    const auto shows = roost.LogLines("firebase_analytics", "ad_video_show");
    // One more than the rewards, because the closed ad was also shown.
    EXPECT_EQ(shows.size(), 4u);
    for (const auto& s : shows) EXPECT_EQ(Param(s, "ad_video_position"), "UnlockBackground2");
}

}  // namespace
}  // namespace e2e
