// The data folder as the game finds it: held by another game, or not writable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RoostProcess.h"
#include "engine/storage/FolderLock.h"

namespace e2e {

TEST(DataFolderTest, ASecondGameOnTheSameFolderSaysSoAndLeavesItAlone) {
    RoostProcess roost;
    {
        engine::FolderLock other;  // as a game already running there holds it
        ASSERT_EQ(other.Acquire(roost.dir().string()), engine::FolderLock::Result::Acquired);
        const ProcessResult second = roost.Headless("--frames 30");
        EXPECT_EQ(second.status, 4);
        EXPECT_NE(second.err.find("the game is already running on " + roost.dir().string()), std::string::npos) << second.err;
        EXPECT_FALSE(std::filesystem::exists(roost.dir() / "preferences.db"));
    }
    // Once the first has gone, the folder is the game's again.
    const ProcessResult next = roost.Headless("--frames 30");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(std::filesystem::exists(roost.dir() / "preferences.db"));
}

}  // namespace e2e

namespace e2e {

TEST(DataFolderTest, AFileInThePlaceOfTheFolderIsToldOnceTheGamePlaysOnAndAHeadlessRunFails) {
    RoostProcess roost;
    const auto folder = roost.dir() / "data";
    roost.Write("data", "a file where the data folder should be");
    roost.KeepBranchOrder();
    const auto log = roost.dir() / "log.txt";
    // The notice is on screen once loading is done (a tap puts it away); the level is still played
    // to its end (Continue on the complete popup): saving failed, playing did not. No settings
    // file can sit in that folder, so the packaged app-open ad opens the game: its gate ends the
    // loading at once and the ad is over after about 4 s, while the notice stays for 6.
    const auto script = roost.Write("win.txt",
                                    "wait 5\nscreenshot " + (roost.dir() / "notice.png").string() + "\ntap Banner\ntap branch 1\ntap branch 3\nwait 2\ntap branch 2\ntap branch 1\nwait 2\n"
                                    "tap branch 0\ntap branch 1\nwait 4\ntap branch 2\ntap branch 0\nwait 2\n"
                                    "tap branch 2\ntap branch 3\nwait 5\ntap BtnContinue\nquit\n");
    const ProcessResult run = roost.Start("ROOST_REMOTE_CONFIG=" + (roost.dir() / "remote_config.json").string(), "--headless --data-dir " + folder.string() + " --log " + log.string() +
                                                  " --script " + script.string());
    EXPECT_EQ(run.status, 3) << run.err;
    std::ifstream in(log);
    std::string line;
    int told = 0;
    while (std::getline(in, line)) {
        if (line.find("Progress cannot be saved: " + folder.string()) != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder));
}

}  // namespace e2e
