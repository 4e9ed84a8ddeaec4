// The video player: decoding on its worker, frames shown on the main thread, looping, and files
// it cannot play reported instead of shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/OutsideWork.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
const fs::path kMedia = fs::path(ROOST_SOURCE_DIR) / "tools/promo-server/media";

class VideoPlayerTest : public roost_test::EngineFixture {
protected:
    engine::VideoPlayer* MakePlayer(const std::string& path) {
        auto* go = engine::GameObject::Create("Video");
        image = go->AddComponent<engine::ui::Image>();
        auto* player = go->AddComponent<engine::VideoPlayer>();
        player->targetImage = image;
        player->maxSide = 64;
        player->url = path;
        player->errorReceived = [this](const std::string& e) { errors.push_back(e); };
        return player;
    }
    // Frames of 1/60 s, each after a millisecond of wall time, so the worker keeps up.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    engine::ui::Image* image = nullptr;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PlaysScaledFramesIntoTheImageAndLoops) {
    auto* player = MakePlayer((kMedia / "promo-d.mp4").string());
    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return player->isPrepared(); }));
    EXPECT_EQ(player->framesShown(), 0) << "preparing shows nothing";
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->framesShown() > 0; }));
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->width, 64);
    EXPECT_EQ(image->sprite->height, 64);
    const auto firstVersion = image->sprite->pixelsVersion;
    // The clip holds 24 frames; more than that shown means it started over.
    ASSERT_TRUE(RunUntil([&] { return player->framesShown() > 30; }, 20)) << player->framesShown();
    EXPECT_NE(image->sprite->pixelsVersion, firstVersion);
    EXPECT_TRUE(errors.empty());
}

// Headless, the clock runs far ahead of the decoder: the first question after Prepare waits for
// the worker's answer, so a start limit counted on that clock judges the file, not the race.
TEST_F(VideoPlayerTest, OnASteppedClockTheFirstQuestionWaitsForTheWorkersVerdict) {
    auto* player = MakePlayer((kMedia / "promo-d.mp4").string());
    player->Prepare();
    EXPECT_TRUE(player->isPrepared());
    auto* broken = MakePlayer((kMedia / "promo-a.png").string());
    broken->Prepare();
    EXPECT_FALSE(broken->isPrepared());
    EXPECT_NE(broken->error().find("cannot be opened as MP4"), std::string::npos) << broken->error();
}

TEST_F(VideoPlayerTest, AFileThatIsNotAPlayableMp4IsReportedOnce) {
    const fs::path broken = fs::path(dataDir) / "broken.mp4";
    {
        std::ofstream out(broken, std::ios::binary);
        static const char kBytes[] = "\0\0\0\x18" "ftypmp42 this is no video at all";
        out.write(kBytes, sizeof kBytes - 1);
    }
    for (const fs::path& file : {broken, kMedia / "promo-a.png", fs::path(dataDir) / "missing.mp4"}) {
        errors.clear();
        auto* player = MakePlayer(file.string());
        player->Play();
        ASSERT_TRUE(RunUntil([&] { return !errors.empty(); })) << file;
        Frames(5);
        EXPECT_EQ(errors.size(), 1u) << file;
        EXPECT_FALSE(player->isPrepared());
        EXPECT_EQ(player->framesShown(), 0);
        EXPECT_FALSE(player->isPlaying());
    }
}

// Opening a file and decoding its first frame is outside work; playing it afterwards is not, nor
// is a file that turned out unplayable, nor a player stopped while still opening. A pipe with no
// writer holds a player in its opening for as long as the test needs.
TEST_F(VideoPlayerTest, OnlyTheStartOfAVideoCountsAsOutsideWork) {
    const int base = engine::OutsideWork::pending();
    const fs::path pipe = fs::path(dataDir) / "opening.mp4";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto* opening = MakePlayer(pipe.string());
    opening->Prepare();
    EXPECT_EQ(engine::OutsideWork::pending(), base + 1);
    opening->Prepare();  // from the start again: still one
    EXPECT_EQ(engine::OutsideWork::pending(), base + 1);
    opening->Stop();
    EXPECT_EQ(engine::OutsideWork::pending(), base);
    // A writer that closes at once lets the stopped openings end.
    if (const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);

    auto* player = MakePlayer((kMedia / "promo-d.mp4").string());
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->framesShown() > 3; }));
    EXPECT_EQ(engine::OutsideWork::pending(), base);

    auto* broken = MakePlayer((kMedia / "promo-a.png").string());
    broken->Prepare();
    ASSERT_TRUE(RunUntil([&] { return !broken->error().empty(); }));
    EXPECT_EQ(engine::OutsideWork::pending(), base);
}

}  // namespace
