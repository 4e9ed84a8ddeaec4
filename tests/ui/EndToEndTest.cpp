// The real game, off-screen, driven by a script: from the lobby through a won level and the
// level-complete popup to the next level. Checks what the run stored and what it showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "data/GameConfig.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/render/PixelImage.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        dir = fs::temp_directory_path() / ("roost-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~EndToEndTest() override {
        engine::Preferences::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Runs the game on a script; the exit code.
    int Run(const std::string& name, const std::string& script) {
        const fs::path file = dir / (name + ".txt");
        std::ofstream(file) << script;
        const std::string cmd = std::string(ROOST_BINARY_DIR) + "/src/roost --headless --size 1080x1920 --data-dir " +
                                (dir / "data").string() + " --script " + file.string() + " > " +
                                (dir / (name + ".out")).string() + " 2>&1";
        return std::system(cmd.c_str());
    }
    std::string Output(const std::string& name) const {
        std::ifstream in(dir / (name + ".out"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    UserData StoredUser() {
        engine::Preferences::Close();
        engine::Application::SetPersistentDataPath((dir / "data").string());
        auto user = UserData::Parse(engine::Preferences::GetString("UserData"));
        engine::Preferences::Close();
        EXPECT_TRUE(user) << "no stored UserData";
        return user.value_or(UserData{});
    }
    int LevelStarts(const std::string& levelName) const {
        std::ifstream in(dir / "data" / "events.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            auto e = engine::Json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("service", "") != "firebase_analytics" || e.value("event", "") != "level_start")
                continue;
            if (e["params"]["level_name"]["value"] == levelName) ++n;
        }
        return n;
    }

    fs::path dir;
};

TEST_F(EndToEndTest, FromTheLobbyThroughTheCompletePopupToTheNextLevel) {
    // A first run goes straight into level 1; the second one opens on the lobby.
    // The consent dialog comes up on the first run; once accepted it never shows again.
    ASSERT_EQ(Run("first", "wait 9\ntap BtnAccpet\nquit\n"), 0) << Output("first");
    const UserData before = StoredUser();
    ASSERT_EQ(before.CurrentLevel(), 0);

    const std::string lobby = (dir / "lobby.png").string(), popup = (dir / "popup.png").string();
    const std::string script = "wait 9\n"
                               "screenshot " + lobby + "\n"
                               "tap BtnPlay\n"
                               "wait 1\n"
                               "solve\n"
                               "wait 5.5\n"
                               "screenshot " + popup + "\n"
                               "tap BtnContinue\n"
                               "wait 1\n"
                               "quit\n";
    ASSERT_EQ(Run("second", script), 0) << Output("second");

    const UserData after = StoredUser();
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    const int reward = Consts::GameConfig::FromJson(*engine::Resources::LoadJson("GameConfig")).gemWinLevel;
    EXPECT_EQ(after.Gem(), before.Gem() + reward);
    EXPECT_EQ(after.CurrentLevel(), 1) << "the win is stored";
    EXPECT_EQ(LevelStarts("Classic2"), 1) << "the next level started";

    // The popup's panel covers the middle of the screen; the lobby showed the sky there.
    const auto shotLobby = engine::PixelImage::LoadPNG(lobby);
    const auto shotPopup = engine::PixelImage::LoadPNG(popup);
    ASSERT_TRUE(shotLobby && shotPopup);
    const engine::Color panel = engine::Color::Hex(0xf6e4c2);
    const engine::Vec2 middle{540, 1080};
    EXPECT_LT(shotPopup->AtScreen(middle).DistanceTo(panel), 24);
    EXPECT_GT(shotLobby->AtScreen(middle).DistanceTo(panel), 24);
    // Continue (blue) has faded in under the panel.
    const auto cont = shotPopup->AtScreen({540, 440});
    EXPECT_GT(cont.b, cont.r + 60);
}

}  // namespace
}  // namespace ui_test
