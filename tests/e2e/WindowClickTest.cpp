// A real window under a virtual X server: a mouse click, sent by xdotool at the spot where the
// board draws branch 1, selects that branch. The script then moves from it; the level can only
// be won (and "level_end" logged) if the click selected branch 1. Xvfb picks a free display
// itself; without Xvfb or xdotool (both in scripts/packages.txt), or when no display can be
// started, the test fails.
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

// A virtual X server on a display it chose itself (-displayfd), stopped with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& dir) {
        const auto numberFile = dir / "display.txt";
        pid_ = Spawn("exec Xvfb -displayfd 3 -screen 0 1200x1400x24 -nolisten tcp 3>'" + numberFile.string() +
                     "' >/dev/null 2>&1");
        if (pid_ <= 0) return;
        // The number is written once the server takes connections.
        WaitUntil(
            [&] {
                std::ifstream in(numberFile);
                std::string line;
                if (std::getline(in, line) && !line.empty() && in.good()) name_ = ":" + line;
                int status = 0;
                return !name_.empty() || waitpid(pid_, &status, WNOHANG) == pid_;
            },
            20);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int s = 0;
        waitpid(pid_, &s, 0);
    }
    /// ":N", empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(WindowClickTest, AClickOnABranchInARealWindowSelectsIt) {
    ASSERT_TRUE(OnPath("Xvfb") && OnPath("xdotool")) << "Xvfb and xdotool are needed (scripts/packages.txt)";

    // Where branch 1 of classic level 1 sits in a window of this size (the same scene content
    // the game builds, laid out here in-process).
    int clickX = 0, clickY = 0;
    ASSERT_TRUE(BranchWindowPoint(1, kWidth, kHeight, clickX, clickY));

    const auto scratch = std::filesystem::temp_directory_path() / ("roost-xvfb-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    struct Clean {
        std::filesystem::path dir;
        ~Clean() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } clean{scratch};
    const VirtualDisplay x(scratch);
    ASSERT_FALSE(x.name().empty()) << "Xvfb could not start a display";
    const std::string display = x.name();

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
