// Flights across the board go around the other branches' birds: a bird flown between any two
// branches (up, down, across, within one column), a run taken back by undo and a solved
// branch's birds brought back by undo never pass over a perched bird of a third branch, on a
// 9:16 and on a wide window. Undo's birds come down onto their branch without first rising
// above it, and the birds it brings back arrive one after another, not in a clump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/DrawnRect.h"
#include "support/UiFixture.h"
#include "board/FlightPath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace ui_test {
namespace {

using roost_test::DrawnRect;
using roost_test::Overlap;

// Three branches a column (left: 0, 2, 4 from the bottom; right: 1, 3, 5), every perch but the
// moving ones full, so a straight flight would cross birds.
const Puzzle::LevelData kBoard = {{0, 0, 1}, {1, 1, 1}, {3, 3, 2, 2}, {4, 4, 5, 5}, {5, 5, 1}, {4, 4, 1}};

class FlightRouteTest : public UiFixture {
protected:
    void SetUpBoard(int w, int h) {
        engine::Screen::SetSize(w, h);
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        Build();
        StartLevel(kBoard);
        Advance(1);
    }
    // Runs `seconds` of frames; at each, no flying bird overlaps a perched bird of a branch
    // other than `a` and `b`. Returns the highest point (world y) each watched bird reached in
    // the second half of its flight.
    void Watch(double seconds, const Puzzle::Branch* a, const Puzzle::Branch* b) {
        auto* camera = engine::Camera::main();
        int flyingFrames = 0;
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Frames(1);
            for (const auto& [bird, pending] : game->BirdFlyingStatus()) {
                if (!bird || !bird->isFlying || !bird->gameObject().activeInHierarchy()) continue;
                const auto flying = DrawnRect(bird->gameObject(), *camera);
                if (!flying) continue;
                ++flyingFrames;
                for (int i = 0; i < game->BranchCount(); ++i) {
                    const Puzzle::Branch* other = game->GetBranch(i);
                    if (other == a || other == b) continue;
                    for (const auto& perched : other->Birds()) {
                        if (!perched || perched->isFlying) continue;
                        const auto r = DrawnRect(perched->gameObject(), *camera);
                        ASSERT_TRUE(r);
                        EXPECT_FALSE(Overlap(*flying, *r, 1)) << "at " << t << " s a flight passes over branch " << i;
                    }
                }
            }
        }
        EXPECT_GT(flyingFrames, 10) << "nothing flew";
    }
};

struct Case {
    const char* name;
    int from, to;
};
const Case kMoves[] = {
    {"across and up", 0, 5},
    {"down one column", 4, 0},
    {"across and down", 5, 0},
    {"across at one height", 4, 5},
    {"onto a branch it completes, whose birds then fly off", 0, 1},
};

class FlightRouteShapes : public FlightRouteTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(FlightRouteShapes, NoFlightPassesOverAnotherBranchsBirds) {
    SetUpBoard(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    for (const Case& c : kMoves) {
        SCOPED_TRACE(c.name);
        StartLevel(kBoard);
        Advance(1);
        Puzzle::Branch* from = game->GetBranch(c.from);
        Puzzle::Branch* to = game->GetBranch(c.to);
        Tap(c.from);
        Tap(c.to);
        ASSERT_TRUE(from->Size() < static_cast<int>(kBoard[static_cast<size_t>(c.from)].size())) << "the move was made";
        Watch(1.3, from, to);
        Advance(2.5);  // landed and settled; a solved branch's birds have flown off
        // Taken back: the birds fly home, also around the others.
        ASSERT_TRUE(game->Undo());
        Watch(1.8, from, to);
        EXPECT_EQ(from->Size(), static_cast<int>(kBoard[static_cast<size_t>(c.from)].size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FlightRouteShapes, ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{1600, 900}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(FlightRouteTest, UndoLandsWithoutRisingAboveItsBranch) {
    SetUpBoard(1080, 1920);
    // Down from the top left to the bottom left, then undone: the bird goes back up.
    Puzzle::Branch* top = game->GetBranch(4);
    Tap(4);
    Tap(0);
    Advance(1.5);
    ASSERT_TRUE(game->Undo());
    Puzzle::Bird* bird = top->Top();
    ASSERT_TRUE(bird && bird->isFlying);
    const float slot = top->birdPos[static_cast<size_t>(top->Size() - 1)]->transform().position().y;
    float highest = -1e9f;
    for (int f = 0; f < 90 && bird->isFlying; ++f) {
        Frames(1);
        highest = std::max(highest, bird->transform().position().y);
    }
    EXPECT_FALSE(bird->isFlying);
    EXPECT_LE(highest, slot + Puzzle::FlightPath::LIFT + 0.02f) << "the bird rose above its branch before landing";
}

TEST_F(FlightRouteTest, BirdsBroughtBackByUndoArriveOneAfterAnother) {
    SetUpBoard(1080, 1920);
    Puzzle::Branch* solved = game->GetBranch(1);
    Tap(0);
    Tap(1);
    Advance(4);  // solved, and its four birds have flown off
    ASSERT_TRUE(solved->IsEmpty());
    ASSERT_TRUE(game->Undo());
    auto* camera = engine::Camera::main();
    const float h = static_cast<float>(engine::Screen::height());
    int sampled = 0;
    for (int f = 0; f < 80; ++f) {
        Frames(1);
        if (f % 10 != 5) continue;
        // The birds on the screen and still in the air keep apart.
        std::vector<engine::Vec3> seen;
        for (const auto& bird : solved->Birds()) {
            if (!bird->isFlying) continue;
            const engine::Vec3 p = camera->WorldToScreenPoint(bird->transform().position());
            if (p.y < h) seen.push_back(bird->transform().position());
        }
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const float dx = seen[i].x - seen[j].x, dy = seen[i].y - seen[j].y;
                EXPECT_GT(std::sqrt(dx * dx + dy * dy), 0.3f) << "two birds in one clump at frame " << f;
            }
        sampled += seen.size() >= 2 ? 1 : 0;
    }
    EXPECT_GT(sampled, 0) << "the birds were never seen together in flight";
    Advance(1);
    EXPECT_EQ(solved->Size(), 3) << "the branch is as before the move";
    EXPECT_EQ(game->GetBranch(0)->Size(), 3);
}

TEST(FlightPathWay, ItLeavesInwardFollowsTheLaneAndEndsOnTheSlot) {
    const engine::Vec3 from{-2.4f, -1.6f, 0}, to{1.0f, 1.7f, 0};
    const auto way = Puzzle::FlightPath::ByLane(from, to, 0);
    EXPECT_EQ(way.At(0), from);
    EXPECT_EQ(way.At(1), to);
    // Evenly spaced, so progress is a share of the way; never far from the lane between the
    // heights of the two branches.
    const auto& p = way.points();
    for (size_t i = 1; i < p.size(); ++i) {
        const float step = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        EXPECT_NEAR(step, std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), 0.02f);
        const bool inLane = std::fabs(p[i].x) <= Puzzle::FlightPath::CORNER + 1e-3f;
        const bool nearStart = p[i].y <= from.y + Puzzle::FlightPath::LIFT + 1e-3f;
        const bool nearEnd = p[i].y >= to.y - 1e-3f;
        EXPECT_TRUE(inLane || nearStart || nearEnd) << "point " << i << " at " << p[i].x << ", " << p[i].y;
        EXPECT_LE(p[i].y, to.y + Puzzle::FlightPath::LIFT + 1e-3f);
    }
}

}  // namespace
}  // namespace ui_test
