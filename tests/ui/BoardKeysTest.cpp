// Keyboard play on the board: the ring's walk between branches, the number keys in screen order,
// the aid keys through their buttons, and the click that hides the ring.
#include <gtest/gtest.h>

#include <vector>

#include "support/UiFixture.h"
#include "engine/core/Input.h"
#include "ui/BoardKeys.h"
#include "ui/ButtonItem.h"

namespace ui_test {
namespace {

using engine::KeyCode;

class BoardKeysTest : public UiFixture {
protected:
    void Press(KeyCode key) {
        engine::Input::KeyEvent(key, true);
        Frames(1);
        engine::Input::KeyEvent(key, false);
        Frames(1);
    }
    BoardKeys& keys() { return *hud->gameObject().GetComponent<BoardKeys>(); }
    int Focused() { return game->IndexOf(keys().Focused()); }
};

TEST_F(BoardKeysTest, TheRingWalksColumnsAndRowsAndNumbersTakeBranchesInScreenOrder) {
    Build();
    // Three rows of two: on screen (rows from the top, left first) entries 4, 5, 2, 3, 0, 1.
    StartLevel({{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 2}, {2, 2}, {}, {}});
    std::vector<int> order;
    for (auto* b : keys().ScreenOrder()) order.push_back(game->IndexOf(b));
    EXPECT_EQ(order, (std::vector<int>{4, 5, 2, 3, 0, 1}));

    EXPECT_FALSE(keys().IsRingShown());
    Press(KeyCode::Down);  // the first key shows the ring on the first branch, moving nothing
    EXPECT_TRUE(keys().IsRingShown());
    EXPECT_TRUE(keys().Ring()->enabled());
    EXPECT_EQ(Focused(), 4);
    const struct {
        KeyCode key;
        int focus;
    } walk[] = {
        {KeyCode::Up, 4},     // already the top of its column
        {KeyCode::Down, 2},   {KeyCode::Down, 0}, {KeyCode::Down, 0},  // the bottom stays
        {KeyCode::Right, 1},  // across to the nearest in the other column
        {KeyCode::Right, 1},  {KeyCode::Up, 3},   {KeyCode::Left, 2},
    };
    for (const auto& step : walk) {
        Press(step.key);
        EXPECT_EQ(Focused(), step.focus);
    }
    EXPECT_EQ(game->SelectedBranch(), nullptr) << "walking takes no branch";
    Press(KeyCode::Space);
    EXPECT_EQ(game->SelectedBranch(), game->GetBranch(2));
    Press(engine::KeyFromChar('6'));  // the sixth on screen: entry 1, which takes no 2 on its 0
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    EXPECT_EQ(game->GetBranch(2)->Size(), 2) << "a refused move moves nothing";
    Press(engine::KeyFromChar('5'));  // entry 0
    Press(engine::KeyFromChar('2'));  // entry 5, empty: its 1 flies there
    EXPECT_EQ(game->GetBranch(5)->Size(), 1);
    EXPECT_EQ(game->GetBranch(0)->Size(), 3);
    Press(engine::KeyFromChar('9'));  // no ninth branch: nothing
    EXPECT_EQ(Focused(), 5);

    // A click anywhere hides the ring; the next arrow brings it back where it was.
    engine::Input::PointerDown({5, 5});
    Frames(1);
    engine::Input::PointerUp({5, 5});
    Frames(1);
    EXPECT_FALSE(keys().IsRingShown());
    EXPECT_FALSE(keys().Ring()->enabled());
    Press(KeyCode::Left);
    EXPECT_TRUE(keys().IsRingShown());
    EXPECT_EQ(Focused(), 5);
}

TEST_F(BoardKeysTest, AidKeysGoThroughTheirButtonsAndNoKeyReachesTheBoardUnderAPopup) {
    save().freeUndo = 2;
    Consts::GameConfig::Instance().LevelForUndoHelper = 1;  // the undo button shows from level 1
    Build();
    StartLevel();
    Tap(0);
    Tap(2);
    Advance(2);
    ASSERT_TRUE(game->CanUndo());
    Press(engine::KeyFromChar('u'));
    EXPECT_EQ(game->HistoryCount(), 0);
    EXPECT_EQ(save().freeUndo, 1);
    // Nothing to undo now: the key is refused as a click on the switched-off button is.
    Press(engine::KeyFromChar('u'));
    EXPECT_EQ(save().freeUndo, 1);
    EXPECT_NE(hud->BtnUndo->transform().localRotation(), 0.f) << "the button shakes";

    hud->OnClickPause();
    Press(engine::KeyFromChar('1'));
    Press(KeyCode::Space);
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    EXPECT_FALSE(keys().IsRingShown());
}

}  // namespace
}  // namespace ui_test
