// The tutorial's hand on the game's own interface, with the window changing shape under it: it
// keeps pointing at its branch (or button), inside the window, as the board is laid out anew.
#include <gtest/gtest.h>

#include "scenes/GameUIContent.h"
#include "support/UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"

namespace ui_test {
namespace {

class TutorialFollowTest : public UiFixture {
protected:
    void Resize(int w, int h) {
        UiFixture::Resize(w, h);
        Frames(1);
    }
    Tutorial::TutorialManager* Tutorials(const std::string& tasks) {
        engine::Runtime::BuildGuard guard;
        auto* manager = Scenes::AddTutorials(game, *hud);
        manager->dataPath.clear();
        manager->Load(R"({"tutorials": [{"name": "T", "level": 1, "tasks": [)" + tasks + "]}]}");
        return manager;
    }
};

TEST_F(TutorialFollowTest, TheHandFollowsItsBranchAndStaysInTheWindowWhenTheWindowChangesShape) {
    engine::Screen::SetSize(1080, 1920);
    Build();
    StartLevel({{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}});
    auto* manager = Tutorials(
        R"({"name": "Point", "kind": "TutorialClickOnBranch", "branch": 3, "offset": [2.1, 0.15]})");
    Frames(1);
    manager->CheckTutorial(1);
    Frames(1);
    Tutorial::TutorialHand& hand = *hud->tutorialHand;
    ASSERT_TRUE(hand.IsShowing());
    // 9:16, then wider and narrower windows, fullscreen landscape and a narrow tall one.
    const std::pair<int, int> shapes[] = {{1920, 1080}, {2520, 1080}, {1400, 500}, {360, 1100}, {1080, 2400}, {1536, 2048}};
    engine::Vec3 before = hand.target();
    for (const auto& [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        const engine::Vec3 at = hand.target();
        EXPECT_GT(std::abs(at.x - before.x) + std::abs(at.y - before.y), 1.f) << "the branch moved; the hand did not";
        EXPECT_GT(at.x, 0.f);
        EXPECT_LT(at.x, static_cast<float>(w));
        EXPECT_GT(at.y, 0.f);
        EXPECT_LT(at.y, static_cast<float>(h));
        // It points at the branch as this layout shows it (the offset mirrored into the right
        // column, where branch 3 stands), and the picture is there too.
        const engine::Vec3 expected = engine::Camera::main()->WorldToScreenPoint(
            game->GetBranch(3)->transform().position() + engine::Vec3{-2.1f, 0.15f, 0});
        EXPECT_NEAR(at.x, expected.x, 1.f);
        EXPECT_NEAR(at.y, expected.y, 1.f);
        const engine::Vec3 drawn = hand.transform().position();
        EXPECT_NEAR(drawn.x, at.x, 1.f);
        EXPECT_NEAR(drawn.y, at.y, Tutorial::TutorialHand::TAP_DEPTH + 1.f);
        before = at;
    }
}

}  // namespace
}  // namespace ui_test
