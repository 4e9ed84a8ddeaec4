// A real window under a virtual X server: a mouse click, sent by xdotool at the spot where the
// board draws branch 1, selects that branch. The script then moves from it; the level can only
// be won (and "level_end" logged) if the click selected branch 1. Skipped without Xvfb or
// xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BranchLayout.h"
#include "RoostProcess.h"

extern char** environ;

namespace e2e {
namespace {

constexpr int kWidth = 540, kHeight = 960;

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::string& command) {
    pid_t pid = -1;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

/// Waits for the process; false (and the process killed) after `seconds`.
bool WaitFor(pid_t pid, double seconds, int* status) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return false;
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(WindowClickTest, AClickOnABranchInARealWindowSelectsIt) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";

    // Where branch 1 of classic level 1 sits in a window of this size (the same scene content
    // the game builds, laid out here in-process).
    int clickX = 0, clickY = 0;
    ASSERT_TRUE(BranchWindowPoint(1, kWidth, kHeight, clickX, clickY));

    const std::string display = ":" + std::to_string(70 + getpid() % 25);
    const std::string lock = "/tmp/.X" + display.substr(1) + "-lock";
    if (std::filesystem::exists(lock)) GTEST_SKIP() << "display " << display << " is taken";
    const pid_t xvfb = Spawn("exec Xvfb " + display + " -screen 0 1200x1400x24 -nolisten tcp >/dev/null 2>&1");
    ASSERT_GT(xvfb, 0);
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGTERM);
            int s = 0;
            waitpid(pid, &s, 0);
        }
    } stopXvfb{xvfb};
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(lock); }, 10)) << "Xvfb did not start";

    RoostProcess roost;
    roost.KeepBranchOrder();
    // The click (below) selects branch 1; the script then carries the level to its end.
    const auto script = roost.Write("script.txt",
                                    "wait 16\n"
                                    "tap branch 3\n"
                                    "wait 2\n"
                                    "tap branch 2\n"
                                    "tap branch 1\n"
                                    "wait 2\n"
                                    "tap branch 0\n"
                                    "tap branch 1\n"
                                    "wait 4\n"
                                    "tap branch 2\n"
                                    "tap branch 0\n"
                                    "wait 2\n"
                                    "tap branch 2\n"
                                    "tap branch 3\n"
                                    "wait 5\n"
                                    "quit\n");
    // The X client libraries keep a few allocations for the life of the process; they are not
    // ours, so the leak check is left to the headless runs.
    const std::string env = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
    const pid_t game = Spawn("exec env " + env + "'" + RoostProcess::Executable() + "' --data-dir '" +
                             roost.dir().string() + "' --size " + std::to_string(kWidth) + "x" +
                             std::to_string(kHeight) + " --script '" + script.string() + "' >'" +
                             (roost.dir() / "out.txt").string() + "' 2>&1");
    ASSERT_GT(game, 0);

    // Level 1 is up once it is reported; its birds have landed and settled 3 s later.
    ASSERT_TRUE(WaitUntil([&] { return !roost.Events("level_start").empty(); }, 30)) << "the game scene never came";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string click = env + "xdotool search --sync --name Roost mousemove --window %1 " +
                              std::to_string(clickX) + " " + std::to_string(clickY) + " click 1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(click.c_str()), 0);

    int status = 0;
    ASSERT_TRUE(WaitFor(game, 60, &status)) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(roost.Events("level_end").size(), 1u) << "branch 1 was not selected by the click";
}

}  // namespace
}  // namespace e2e
