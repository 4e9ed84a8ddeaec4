// Runs the real roost executable off-screen and checks what it wrote.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/PixelImage.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or did not exit normally, so it can't be
// mistaken for a real exit status of 0 or 2.
struct Result {
    int code = -1;
    std::string out;
};

Result RunRoost(const std::string& args) {
    // The arguments go through the shell unquoted, which splits them at spaces; a path passed in
    // must therefore contain none. Error output is discarded, so out holds standard output only.
    const std::string cmd = std::string(ROOST_BINARY_DIR) + "/src/roost " + args + " 2>/dev/null";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Closing comes after reading to the end of the output, because pclose waits for the program,
    // which could itself be blocked on a full pipe.
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512 and
    // has to be unpacked.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class RoostCommandTest : public ::testing::Test {
protected:
    RoostCommandTest() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("roost_cli_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~RoostCommandTest() override {
        // The error_code form reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(RoostCommandTest, HeadlessScreenshotHasTheAskedSizeAndShowsBirds) {
    const fs::path png = dir / "shot.png";
    const Result r = RunRoost("--headless --test-level 2 --frames 150 --size 360x640 --data-dir " + (dir / "data").string() +
                         " --screenshot " + png.string());
    ASSERT_EQ(r.code, 0);
    const auto image = engine::PixelImage::LoadPNG(png.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 360);
    EXPECT_EQ(image->height, 640);
    // The sky colour is the clear colour; birds add plenty of pixels that are not sky.
    const engine::Rgba sky = image->At(180, 5);
    int other = 0;
    for (const auto& px : image->pixels) other += !(px == sky);
    // The limit is 1 % of the picture: 230400 pixels / 100 = 2304.
    EXPECT_GT(other, 360 * 640 / 100);
}

TEST_F(RoostCommandTest, AutoplayWinsTheTestLevelHeadless) {
    // Its own data folder: the player's, or another run's, may be held by a game running there.
    const Result r = RunRoost("--headless --autoplay --test-level 1 --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("level 1: won"), std::string::npos) << r.out;
}

TEST_F(RoostCommandTest, OptionsAreCheckedBeforeAnythingRuns) {
    struct {
        const char* args;
        int code;
    } const cases[] = {
        {"--help", 0},
        {"--frames", 2},
        {"--frames -3 --headless", 2},
        {"--frames x --headless", 2},
        {"--size 100 --headless", 2},
        {"--test-level 0 --headless", 2},
        {"--bogus", 2},
    };
    // The failing arguments are printed, since the exit code alone would not tell which row broke.
    for (const auto& c : cases) EXPECT_EQ(RunRoost(c.args).code, c.code) << c.args;
    EXPECT_NE(RunRoost("--help").out.find("--screenshot FILE"), std::string::npos);
}

}  // namespace
