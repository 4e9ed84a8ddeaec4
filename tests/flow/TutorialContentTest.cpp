// The packaged tutorials played on the packaged levels, in the game scene, following the hand as
// a new player would: every pointed tap is a sensible one (a branch with birds to pick up, or a
// valid move for the selection), every tutorial runs to its end without an error, and its
// caption never covers a branch, nor the hand's body a branch other than its own, on a phone's
// and a tablet's screen. The level order shuffle stays on, as in the game.
#include <gtest/gtest.h>

#include <map>

#include "board/Branch.h"
#include "board/GameController.h"
#include "data/GameConfig.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "core/IPopups.h"
#include "flow/FlowFixture.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTask.h"

namespace flow_test {
namespace {

class TutorialContentTest : public FlowFixture {
protected:

    static engine::Rect BranchRect(const Puzzle::Branch& b) {
        auto* hit = b.GetComponent<engine::BoxCollider2D>();
        auto* camera = engine::Camera::main();
        const auto& t = b.transform();
        const engine::Vec3 a = camera->WorldToScreenPoint(
            t.TransformPoint({hit->offset.x - hit->size.x / 2, hit->offset.y - hit->size.y / 2, 0}));
        const engine::Vec3 c = camera->WorldToScreenPoint(
            t.TransformPoint({hit->offset.x + hit->size.x / 2, hit->offset.y + hit->size.y / 2, 0}));
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

// 9:16, 9:20 and 3:4 screens.
class TutorialContentOnScreenTest : public TutorialContentTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(TutorialContentOnScreenTest, EveryPackagedTutorialTeachesSensibleTapsAndRunsToItsEnd) {
    engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    StartGameScene();
    Advance(0.5);  // level 1's own start
    auto& tutorials = *Tutorial::TutorialManager::Instance();
    const auto& config = Consts::GameConfig::Instance();
    const std::map<int, std::string> expected = {{1, "TutorialLevel1"},
                                                 {2, "TutorialLevel2"},
                                                 {config.LevelForUndoHelper, "TutorialUndo"},
                                                 {config.LevelForBranchHelper, "TutorialExtraBranch"},
                                                 {config.LevelForShuffleHelper, "TutorialShuffle"}};
    ASSERT_EQ(tutorials.tutorials.size(), expected.size());
    EXPECT_EQ(log->CountContaining("Tutorials:"), 0) << "the packaged file loads whole";
    for (const auto& [level, name] : expected) {
        SCOPED_TRACE(name);
        const int started = log->Count("Start running tutorial " + name);
        Levels().GotoLevel(level);
        Advance(0.3);
        ASSERT_EQ(log->Count("Start running tutorial " + name), started + 1);
        Tutorial::Tutorial* tutorial = tutorials.Current();
        ASSERT_NE(tutorial, nullptr);
        auto& game = *Main().Game;
        int taps = 0;
        for (double t = 0; t < 40 && tutorial->IsRunning(); t += 0.05) {
            if (auto* caption = engine::FindGameObject("TutorialCaption"); caption && caption->activeInHierarchy()) {
                engine::ui::Canvas::UpdateAll();
                const engine::Rect box = caption->GetComponent<engine::ui::RectTransform>()->screenRect();
                EXPECT_GE(box.x, 0);
                EXPECT_LE(box.x + box.width, engine::Screen::width());
                for (int i = 0; i < game.BranchCount(); ++i)
                    EXPECT_FALSE(Overlap(box, BranchRect(*game.GetBranch(i)))) << "the caption covers branch " << i;
            }
            auto* task = tutorial->RunningTask();
            Puzzle::Branch* pointed = task ? task->PointedBranch() : nullptr;
            if (pointed && task->hand && task->hand->IsShowing()) {
                const engine::Vec3 at = task->hand->target();
                EXPECT_TRUE(at.x > 0 && at.x < engine::Screen::width() && at.y > 0 && at.y < engine::Screen::height());
                if (auto* from = game.SelectedBranch())
                    EXPECT_TRUE(game.IsValidMove(from, pointed)) << "the hand shows a move that is not one";
                else
                    EXPECT_TRUE(!pointed->IsEmpty() && game.CanTap(pointed)) << "the hand shows nothing to pick up";
                // The fingertip is on its branch; the middle of the hand is on no other one.
                engine::ui::Canvas::UpdateAll();
                engine::Vec2 corners[4];
                engine::FindGameObject("TutorialHand")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
                const engine::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
                for (int i = 0; i < game.BranchCount(); ++i) {
                    if (game.GetBranch(i) != pointed) {
                        EXPECT_FALSE(Overlap({middle.x, middle.y, 1, 1}, BranchRect(*game.GetBranch(i))))
                            << "the hand covers branch " << i;
                    }
                }
                pointed->OnPointerDown({});
                ++taps;
            }
            Advance(0.05);
        }
        EXPECT_FALSE(tutorial->IsRunning()) << "stuck at task " << tutorial->currentTask();
        EXPECT_EQ(log->CountContaining("abandoned"), 0);
        // Level 1 shows three moves (to an empty branch, onto the same colour, four fly away),
        // level 2 two (only as many as fit, the rest elsewhere).
        EXPECT_EQ(taps, name == "TutorialLevel1" ? 6 : name == "TutorialLevel2" ? 4 : 0);
        EXPECT_TRUE(game.IsPlaying()) << "the player makes the last move";
        for (int i = 0; i < game.BranchCount(); ++i)
            EXPECT_TRUE(game.CanTap(game.GetBranch(i)) || game.GetBranch(i)->IsSolve()) << "branch " << i << " stays locked";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialContentOnScreenTest,
                         ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}, engine::Vec2{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(TutorialContentTest, AnAidsHintWaitsForAnOpenPopupToClose) {
    StartGameScene();
    Advance(0.5);
    auto* popups = Main().Popups();
    ASSERT_NE(popups, nullptr);
    popups->Show(PopupKind::Rate);
    Levels().GotoLevel(Consts::GameConfig::Instance().LevelForUndoHelper);
    Advance(4);
    auto* hint = engine::FindGameObject("HandPointHint", true);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeInHierarchy()) << "no hint under a popup";
    popups->Hide(PopupKind::Rate);
    Advance(1.5);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_TRUE(engine::FindGameObject("TutorialCaption")) << "its caption shows with it";
}

}  // namespace
}  // namespace flow_test
