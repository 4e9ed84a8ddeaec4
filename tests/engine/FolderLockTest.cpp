/*
 * Checks who may claim a data folder: one holder at a time, between two lock objects in one
 * process as well as between two processes. Each test makes its own temporary folder, claims it
 * through Acquire and tells the three results apart: acquired, busy, and unavailable when the path
 * cannot be used as a folder. A claim ends by Release or with the death of the process that holds
 * it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/FolderLock.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string. On failure the result is an empty path.
    std::string pattern = (fs::temp_directory_path() / "roost-lock-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

}  // namespace

TEST(FolderLockTest, ASecondHolderIsRefusedUntilTheFirstReleases) {
    const fs::path dir = FreshFolder() / "data";  // made on the first claim
    engine::FolderLock first, second;
    EXPECT_EQ(first.Acquire(dir.string()), engine::FolderLock::Result::Acquired);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(second.Acquire(dir.string()), engine::FolderLock::Result::Busy);
    EXPECT_FALSE(second.held());
    first.Release();
    EXPECT_EQ(second.Acquire(dir.string()), engine::FolderLock::Result::Acquired);
    fs::remove_all(dir.parent_path());
}

TEST(FolderLockTest, AHolderThatDiesLeavesTheFolderFree) {
    const fs::path dir = FreshFolder();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::FolderLock lock;
        // The child sends its result through the pipe, because a failed expectation in the forked
        // process would not reach the parent's test run.
        const char ok = lock.Acquire(dir.string()) == engine::FolderLock::Result::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();  // killed below, still holding the folder
        _exit(0);
    }
    char ok = 0;
    // This read blocks until the child has tried its claim, so the Busy check below cannot run too
    // early.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    engine::FolderLock mine;
    EXPECT_EQ(mine.Acquire(dir.string()), engine::FolderLock::Result::Busy);
    kill(child, SIGKILL);
    // Waiting makes sure that the child is gone before the folder is claimed again.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.Acquire(dir.string()), engine::FolderLock::Result::Acquired);
    close(ready[0]);
    close(ready[1]);
    fs::remove_all(dir);
}

TEST(FolderLockTest, AFileInThePlaceOfTheFolderIsUnavailableNotBusy) {
    const fs::path dir = FreshFolder();
    std::ofstream(dir / "data") << "not a folder";
    engine::FolderLock lock;
    EXPECT_EQ(lock.Acquire((dir / "data").string()), engine::FolderLock::Result::Unavailable);
    fs::remove_all(dir);
}
