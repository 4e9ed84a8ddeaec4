// The secondary dialogs through the real game, off-screen: Pause's Home and the keyboard, the
// rate dialog reached by the rate schedule, the consent dialog holding the game clock, the debug
// dialog's level field and its buttons, one version string everywhere, and the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RoostProcess.h"
#include "engine/render/PixelImage.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The VERSION of the project() line: the one source of the version string.
std::string ProjectVersion() {
    const std::string cmake = ReadText(fs::path(ROOST_SOURCE_DIR) / "CMakeLists.txt");
    // The line reads "project(roost VERSION 0.1 LANGUAGES CXX)".
    const auto at = cmake.find("project(roost VERSION ");
    // An ASSERT needs a function that returns void, so this one records the failure and then
    // leaves by hand. An unreadable CMakeLists.txt ends here too, because ReadText gives empty
    // text for it.
    EXPECT_NE(at, std::string::npos) << "no project(roost VERSION ...) line";
    if (at == std::string::npos) return "";
    const auto start = at + std::string("project(roost VERSION ").size();
    // On the line quoted above, the first character that is neither a digit nor a dot is the space
    // after 0.1, so the result is "0.1". With nothing after the number, end is npos and substr
    // runs to the end of the text.
    const auto end = cmake.find_first_not_of("0123456789.", start);
    return cmake.substr(start, end - start);
}

// Keeps the log's order and its repeats, so a comparison with a one-element list proves that the
// page was opened exactly once and that no other page was.
std::vector<std::string> OpenedUrls(const RoostProcess& roost) {
    std::vector<std::string> urls;
    for (const auto& line : roost.LogLines("system", "open_url")) urls.push_back(line["url"]);
    return urls;
}

// The script plays the whole walk in one process and checks its expect lines there. The test
// learns their outcome through the exit status, then reads the dump taken on the lobby and the
// event log.
TEST(PopupsTest, PauseHomeShowsTheLobbyAndTheKeysWork) {
    RoostProcess roost;
    const std::string version = "Version " + ProjectVersion();
    const auto home = roost.dir() / "home.json";
    // The steps build on one another: the second Escape closes Pause, so the later tap on BtnPause
    // starts from a closed dialog. The version is quoted because it holds a space.
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "key Escape                      # pauses the level\n"
                                             "expect active PopupPause\n"
                                             "expect text PopupPause/Version \"" + version + "\"\n"
                                             "key Escape                      # closes it again\n"
                                             "expect inactive PopupPause\n"
                                             "tap BtnPause\n"
                                             "tap BtnHome\n"
                                             "expect active BtnPlay\n"
                                             "expect inactive PopupPause\n"
                                             "dump " + home.string() + "\n"
                                             "key Escape                      # nothing in the lobby\n"
                                             "expect inactive PopupPause\n"
                                             "tap BtnSettings\n"
                                             "expect text PopupSetting/Version \"" + version + "\"\n"
                                             "tap PopupSetting/BtnPrivacyPolicy\n"
                                             "key Escape\n"
                                             "expect inactive PopupSetting\n"
                                             "tap BtnPlay\n"
                                             "await active BtnPause 5\n"
                                             "tap BtnPause\n"
                                             "key Return                      # Resume, the main button\n"
                                             "expect inactive PopupPause\n"
                                             "expect inactive BtnPlay         # still in the level\n"
                                             "expect text LevelTitle \"LEVEL 1\"\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto d = ReadJson(home);
    // ReadJson hands back a discarded value for an absent or broken dump, so this has to hold
    // before the fields are indexed.
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["hud"], "lobby");
    EXPECT_EQ(d["popups"], engine::Json::array());
    EXPECT_EQ(d["flights_pending"], 0);
    for (const auto& branch : d["branches"]) EXPECT_TRUE(branch.empty()) << d["branches"];
    EXPECT_EQ(OpenedUrls(roost), std::vector<std::string>{"https://roost.example/privacy-policy"});

    // The same string is the executable's version.
    const ProcessResult v = roost.Headless("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "roost " + ProjectVersion() + "\n");
}

// Two runs on one data folder: the first rates, the second repeats the win that makes the dialog
// due. The stars are tapped 3 and then 1, to show that a lower pick puts the higher stars out
// again and that the last pick is the one submitted.
TEST(PopupsTest, TheRateDialogPicksStarsRatesOnceAndNeverComesBack) {
    RoostProcess roost;
    roost.KeepBranchOrder();
    // The packaged schedule asks for a rating when a win brings the classic index to 6.
    const std::string reach = "goto level 6\n"
                              "solve\n"
                              "await active BtnContinue 10\n"
                              "tap BtnContinue\n";
    const auto first = roost.Write("first.txt", "await active BtnPause 15\n" + reach +
                                                    "await active PopupRate 3\n"
                                                    "tap Star3\n"
                                                    "expect active Star3/Light\n"
                                                    "expect active Star1/Light\n"
                                                    "expect inactive Star4/Light\n"
                                                    "tap Star1\n"
                                                    "expect active Star1/Light\n"
                                                    "expect inactive Star2/Light\n"
                                                    "tap BtnRate\n"
                                                    "expect inactive PopupRate\n"
                                                    "quit\n");
    const ProcessResult run = roost.Headless("--script " + first.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto shows = roost.LogLines("firebase_analytics", "rate_show");
    ASSERT_EQ(shows.size(), 1u);
    // Level 6 has classic index 5, and winning it moves the index to 6, the position reported
    // here.
    EXPECT_EQ(shows[0]["params"]["rate_position"]["value"], 6);
    const auto submits = roost.LogLines("firebase_analytics", "rate_submit");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0]["params"]["rate_star"]["value"], 1);
    EXPECT_EQ(OpenedUrls(roost), std::vector<std::string>{"https://roost.example/store/com.roost.birdsort"});
    EXPECT_EQ(roost.Record("SettingData")["HasRate"], true);

    // The same win in a later run: the schedule is due again, but a player who rated is not asked.
    const auto later = roost.Write("later.txt", "await active BtnPlay 15\n" + reach + "wait 3\nexpect inactive PopupRate\nquit\n");
    const ProcessResult again = roost.Headless("--script " + later.string());
    ASSERT_EQ(again.status, 0) << again.err;
    // The log still holds the first run's line, so a count of 1 means that the second run added
    // none.
    EXPECT_EQ(roost.LogLines("firebase_analytics", "rate_show").size(), 1u);
}

TEST(PopupsTest, TheConsentDialogHoldsTheGameClockUntilAccepted) {
    RoostProcess roost;
    roost.SetRemote("enable_gdpr", "true");
    const auto held = roost.dir() / "held.json", after = roost.dir() / "after.json";
    // The wait has to pass although the game clock stands still, so it cannot be counted in scaled
    // game time. BtnAccpet is the object's name as the game spells it; changing it here alone
    // would make the await fail.
    const auto script = roost.Write("s.txt", "await active BtnAccpet 15\n"
                                             "wait 5\n"
                                             "key Escape                      # it has no close\n"
                                             "expect active PopupGDPR\n"
                                             "dump " + held.string() + "\n"
                                             "tap PopupGDPR/BtnPrivacyPolicy\n"
                                             "key Return                      # accepts\n"
                                             "expect inactive PopupGDPR\n"
                                             "dump " + after.string() + "\n"
                                             "wait 2\n"
                                             "tap branch 0                    # the first tap reaches the board\n"
                                             "quit\n");
    const ProcessResult run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto h = ReadJson(held);
    ASSERT_TRUE(h.is_object());
    EXPECT_EQ(h["time_scale"], 0.0);
    EXPECT_EQ(h["popups"], engine::Json::array({"PopupGDPR"}));
    EXPECT_EQ(ReadJson(after)["time_scale"], 1.0);
    EXPECT_EQ(roost.LogLines("firebase_analytics", "general_accept_gdpr").size(), 1u);
    EXPECT_EQ(roost.Record("UserData")["IsAcceptGDPR"], true);
    EXPECT_EQ(OpenedUrls(roost), std::vector<std::string>{"https://roost.example/privacy-policy"});

    // Accepted once: never asked again.
    const auto second = roost.Write("second.txt", "await active BtnPlay 15\nwait 1\nexpect inactive PopupGDPR\nquit\n");
    const ProcessResult next = roost.Headless("--script " + second.string());
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(roost.LogLines("firebase_analytics", "general_accept_gdpr").size(), 1u);

    // Autoplay answers it as a player who plays on.
    RoostProcess fresh;
    // A new data folder is needed here, because the first one already stores the acceptance and
    // would not show the dialog.
    fresh.SetRemote("enable_gdpr", "true");
    const ProcessResult autoplay = fresh.Headless("--autoplay 1");
    EXPECT_EQ(autoplay.status, 0) << autoplay.err;
    EXPECT_EQ(fresh.Record("UserData")["IsAcceptGDPR"], true);
}

TEST(PopupsTest, TheDebugDialogGoesToATypedLevelAndChangesBalancesAndStages) {
    RoostProcess roost;
    // Switched on in a copy of the packaged resources, as an operator would.
    const fs::path assets = roost.dir() / "assets";
    fs::copy(fs::path(ROOST_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    auto settings = ReadJson(assets / "IntegrationSettings.ISSettings.json");
    settings["_Debugging"]["_EnableDebug"] = true;
    settings["_Debugging"]["_EnableButtonDebug"] = true;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(assets / "IntegrationSettings.ISSettings.json") << settings.dump(2);

    // The refused texts are a number too large, a doubled sign, trailing letters, empty text and a
    // leading space. They leave the dialog open, so the loop need not reopen it; level 0 does
    // close it, which is why BtnDebug is tapped again before 12 is typed.
    std::string script = "await active BtnDebug 15\ntap BtnDebug\n";
    // Text that is no level number in range loads nothing and leaves the dialog open.
    for (const char* bad : {"99999999999", "+-1", "12abc", "\"\"", "\" 12\""})
        script += std::string("type InputLevel ") + bad + "\ntap BtnGoto\nexpect active PopupDebug\n";
    // A whole number outside the series closes it, and still loads nothing.
    script += "type InputLevel 0\ntap BtnGoto\nexpect inactive PopupDebug\n"
              "tap BtnDebug\ntype InputLevel 12\ntap BtnGoto\n"
              "expect inactive PopupDebug\nexpect text LevelTitle \"LEVEL 12\"\n"
              "tap BtnDebug\ntap BtnSubKey\ntap BtnAddKey\ntap BtnAddKey\ntap BtnSubKey\ntap BtnAddGem\n"
              "tap BtnNextStage                # reloads the game scene\n"
              "wait 1\n"
              "expect active PopupDebug        # the popups came through the reload as they were\n"
              "expect active BtnPlay           # a new board, on the lobby\n"
              "tap BtnNextStage\nwait 1\ntap BtnNextStage\nwait 1\n"
              "dump " + (roost.dir() / "d.json").string() + "\nquit\n";
    const auto file = roost.Write("s.txt", script);
    const ProcessResult run = roost.Headless("--assets " + assets.string() + " --script " + file.string());
    ASSERT_EQ(run.status, 0) << run.err;

    // Classic1 is the level the run starts in and Classic12 the typed one. A further entry would
    // mean that a refused text, level 0 or a stage step had started a level.
    std::vector<std::string> levels;
    for (const auto& e : roost.LogLines("firebase_analytics", "level_start"))
        levels.push_back(e["params"]["level_name"]["value"]);
    EXPECT_EQ(levels, (std::vector<std::string>{"Classic1", "Classic12"}));
    const auto d = ReadJson(roost.dir() / "d.json");
    ASSERT_TRUE(d.is_object());
    // From 0 the four key taps give 0, 1, 2, 1. Without the floor they would give -1, 0, 1, 0, so
    // the final 1 tells the two apart.
    EXPECT_EQ(d["keys"], 1);  // the first removal found none: never below 0
    EXPECT_GE(d["gems"].get<int>(), 1000);
    EXPECT_EQ(d["scene"], "Game");
    // The index counts from 0, so LEVEL 12 is 11, and it has to survive the three scene reloads.
    EXPECT_EQ(d["classic_level"], 11);
    EXPECT_EQ(roost.Record("SaveGameData")["currentStage"], 2);  // three steps up, at most 2
}

// The loading screen on three screen shapes: the bar's green fill and the ink of its labels.
TEST(PopupsTest, TheLoadingScreenShowsItsBarAndPercentageOnEveryShape) {
    // The second shape is narrower than the 1080 x 1920 reference and the third wider, so the
    // scale is bound by the width in one and by the height in the other.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RoostProcess roost;
        // A returning player's start, which waits for an app-open ad (none fills here).
        ASSERT_EQ(roost.RunOnce().status, 0);
        const auto shot = roost.dir() / "loading.png";
        // RunOnce takes 240 frames for four seconds, so 150 frames end 2.5 seconds in, while the
        // loading screen is still up.
        const ProcessResult run = roost.Headless("--frames 150 --size " + std::to_string(w) + "x" + std::to_string(h) +
                                                 " --screenshot " + shot.string());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto image = engine::PixelImage::LoadPNG(shot.string());
        ASSERT_TRUE(image) << shot;
        // The reference is 1080 x 1920, scaled to fit inside the screen.
        const float scale = std::min(w / 1080.0f, h / 1920.0f);
        // Image rows count down from the top, so a fifth of the height from the bottom is row 1536
        // of 1920, 1920 of 2400 and 1638 of 2048.
        const int barY = static_cast<int>(h * 0.8f);  // the bar sits at a fifth of the height
        const auto fill = image->At(w / 2, barY);
        EXPECT_LE(fill.DistanceTo(engine::Color::Hex(0x5cc44a)), 30) << "no green fill at the bar's centre";
        // Dark ink in the percentage below the bar.
        int ink = 0;
        // On 1536 x 2048 the scale is min(1.42, 1.07) = 1.07, so the label is sought 85 pixels
        // below the bar, at row 1723, in a box reaching 26 pixels up and down and 106 to either
        // side.
        const int labelY = barY + static_cast<int>(80 * scale);
        for (int y = labelY - static_cast<int>(25 * scale); y <= labelY + static_cast<int>(25 * scale); ++y)
            for (int x = w / 2 - static_cast<int>(100 * scale); x <= w / 2 + static_cast<int>(100 * scale); ++x)
                ink += image->At(x, y).DistanceTo(engine::Color::Hex(0x2b2233)) < 40;
        // At scale 1 the box has 201 x 51 = 10251 pixels, so 200 dark ones are about 2 percent:
        // enough to tell letters from stray pixels without fixing which digits are shown.
        EXPECT_GT(ink, 200) << "no percentage label under the bar";
    }
}

}  // namespace
}  // namespace e2e
