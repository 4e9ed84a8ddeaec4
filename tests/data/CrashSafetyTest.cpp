// A writer killed at random moments must leave every key holding a whole old or new value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/storage/Preferences.h"
#include "DataFixture.h"

namespace {

using engine::Preferences;

// A large value spanning many database pages, checkable on its own: "<seq>:<fill>:<seq>".
std::string Blob(int seq) {
    // The letter count and the letter both follow from seq, so neighbouring values differ in size
    // and content: seq 1 gives 27919 times 'b', seq 2 gives 35838 times 'c'. The fill stays
    // between 20000 and 69999 letters. seq must not be negative, as its remainder picks the
    // letter.
    return fmt::format("{}:{}:{}", seq, std::string(20000 + (seq * 7919) % 50000, static_cast<char>('a' + seq % 26)), seq);
}

// Reads the number before the first colon, builds the whole text again from it and compares, so a
// mix of two values fails even at the right length. seq is set only once two colons are found;
// until then the caller's value stays.
bool BlobIsWhole(const std::string& text, int& seq) {
    const size_t first = text.find(':');
    const size_t last = text.rfind(':');
    if (first == std::string::npos || last == first) return false;
    seq = std::atoi(text.substr(0, first).c_str());
    return text == Blob(seq);
}

// Runs in the forked child and ends only by the parent's SIGKILL, or by _exit if the pipe fails.
[[noreturn]] void WriteForever(int readyFd) {
    DataManager& dm = DataManager::Instance();
    SaveGameData& save = dm.SaveGameData;
    // Going on from the stored number makes the values grow across rounds, which lets the parent
    // check that none goes back.
    int seq = save.NumLevelCompleted;
    const char ready = 1;
    // The byte goes out after the records are loaded, so the parent's delay starts when the loop
    // does. _exit leaves out the exit handlers and buffered output copied from the parent.
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    for (;;) {
        ++seq;
        save.NumLevelCompleted = seq;
        save.NumChallengeCompleted = seq;
        // The length follows from the number too: seq 130 gives 3 entries of 130, which the parent
        // can work out from NumLevelCompleted alone.
        save.unlockedBranchs.assign(static_cast<size_t>(seq % 64 + 1), seq);
        save.BranchUnlockCount.clear();
        save.BranchUnlockCount[seq % 10] = seq;
        // The order save, gem, blob matters: the parent expects blob <= gem <= save.
        dm.SaveGame();
        dm.UserData.SetGem(seq);
        Preferences::SetString("Blob", Blob(seq));
    }
}

class CrashSafetyTest : public roost_test::DataFixture {};

// The store is kept between rounds, so each child starts from what the last kill left.
TEST_F(CrashSafetyTest, AKilledWriterLeavesWholeOldOrNewRecords) {
    const int rounds = std::getenv("ROOST_LONG") ? 500 : 60;
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 rng(seed);
    SCOPED_TRACE(fmt::format("seed {}", seed));
    int lastSave = 0, lastGem = 0, lastBlob = 0;
    int killedWhileWriting = 0;

    for (int round = 0; round < rounds; ++round) {
        // Nothing of the store may be open across the fork.
        DataManager::Reset();
        Preferences::Close();
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            WriteForever(pipeFds[1]);
        }
        // With the parent's write end closed, a child that dies early makes read return 0 instead
        // of blocking.
        close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1) << "the writer did not start";
        close(pipeFds[0]);
        // A delay of 0 to 25 ms spreads the kills over different points of the loop.
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 25000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        std::vector<std::string> problems;
        const auto saveText = Preferences::Get("SaveGameData");
        ASSERT_TRUE(saveText) << "round " << round;
        const auto save = SaveGameData::Parse(*saveText, &problems);
        ASSERT_TRUE(save && problems.empty()) << "round " << round << ": " << *saveText;
        const int s = save->NumLevelCompleted;
        EXPECT_EQ(save->NumChallengeCompleted, s);
        // At 0 no pass of the loop was stored and the list is the default single 0.
        EXPECT_EQ(save->unlockedBranchs.size(), static_cast<size_t>(s == 0 ? 1 : s % 64 + 1));
        for (int id : save->unlockedBranchs) EXPECT_EQ(id, s);
        EXPECT_GE(s, lastSave) << "a committed record went back in time";
        if (s > lastSave) ++killedWhileWriting;
        lastSave = s;

        const auto user = UserData::Parse(Preferences::GetString("UserData"), &problems);
        ASSERT_TRUE(user && problems.empty()) << "round " << round;
        // Each iteration writes the save, then the gem, then the blob, one transaction each.
        const int g = user->Gem();
        // A kill between the two writes leaves the gem behind the save, so only the order can be
        // checked, not equality.
        EXPECT_LE(g, s);
        EXPECT_GE(g, lastGem) << "round " << round;
        lastGem = g;

        // An early kill may come before the first blob was ever written.
        if (const auto blob = Preferences::Get("Blob")) {
            int b = -1;
            EXPECT_TRUE(BlobIsWhole(*blob, b)) << "round " << round << ": a torn value of " << blob->size() << " bytes";
            EXPECT_LE(b, g);
            EXPECT_GE(b, lastBlob) << "round " << round;
            lastBlob = b;
        }
    }
    Preferences::Close();
    // The kills must have landed inside the write loop, not only before it.
    EXPECT_GT(killedWhileWriting, rounds / 4);
}

// A payment and what it buys, written together: a kill must leave both or neither.
[[noreturn]] void BuyForever(int readyFd) {
    DataManager& dm = DataManager::Instance();
    int seq = dm.SaveGameData.NumLevelCompleted;
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    for (;;) {
        ++seq;
        // The hold ends with each pass of the loop, and its destructor then stores both records.
        DataManager::SaveTogether together(dm);
        dm.UserData.SetGem(seq);
        dm.SaveGameData.NumLevelCompleted = seq;
        dm.SaveGameData.unlockBackgrounds.assign(static_cast<size_t>(seq % 64 + 1), seq);
        dm.SaveGame();
    }
}

TEST_F(CrashSafetyTest, RecordsSavedTogetherSurviveAKillTogether) {
    const int rounds = std::getenv("ROOST_LONG") ? 300 : 40;
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 rng(seed);
    SCOPED_TRACE(fmt::format("seed {}", seed));
    int last = 0, killedWhileWriting = 0;
    for (int round = 0; round < rounds; ++round) {
        DataManager::Reset();
        Preferences::Close();
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            BuyForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1) << "the writer did not start";
        close(pipeFds[0]);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 25000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        std::vector<std::string> problems;
        const auto save = SaveGameData::Parse(Preferences::GetString("SaveGameData"), &problems);
        const auto user = UserData::Parse(Preferences::GetString("UserData"), &problems);
        ASSERT_TRUE(save && user && problems.empty()) << "round " << round;
        const int s = save->NumLevelCompleted;
        // Equality holds from the start: a kill before the first pass leaves both at the default
        // 0.
        EXPECT_EQ(user->Gem(), s) << "round " << round << ": the payment and the item parted";
        for (int id : save->unlockBackgrounds) EXPECT_EQ(id, s);
        if (s > last) ++killedWhileWriting;
        last = s;
    }
    Preferences::Close();
    // With 40 rounds, more than 10 must have stored something new; otherwise the checks above
    // would prove little.
    EXPECT_GT(killedWhileWriting, rounds / 4);
}

}  // namespace
