// Level build, the move rule, the tap handler, settles, solves and victory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "BoardFixture.h"
#include "board/Branches.h"
#include "engine/render/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "levels/LevelCatalogue.h"

using namespace Puzzle;
using board_test::BoardFixture;
using Scenes::BoardContent;

namespace {

class MoveTest : public BoardFixture {};

struct TapCase {
    const char* name;
    LevelData level;
    std::vector<int> taps;
    LevelData after;
    int selectedAfter;  // -1: nothing selected
    int historyAfter;
};

}  // namespace

TEST_F(MoveTest, TapsMoveRunsAsFarAsTheyFitAndOtherwiseOnlyDeselect) {
    const TapCase cases[] = {
        {"partial run: two of three fit", {{1, 2, 2, 2}, {3, 2}}, {0, 1}, {{1, 2}, {3, 2, 2, 2}}, -1, 1},
        {"whole run onto an empty branch", {{1, 2, 2, 2}, {}}, {0, 1}, {{1}, {2, 2, 2}}, -1, 1},
        {"a whole branch of one colour onto an empty one", {{2, 2, 2}, {}, {1, 1}}, {0, 1}, {{}, {2, 2, 2}, {1, 1}}, -1, 1},
        {"different top colour only deselects", {{1, 2}, {3, 1}}, {0, 1}, {{1, 2}, {3, 1}}, -1, 0},
        {"full destination only deselects", {{1, 2}, {3, 3, 3, 2}}, {0, 1}, {{1, 2}, {3, 3, 3, 2}}, -1, 0},
        {"tapping the selection again deselects", {{1, 2}, {}}, {0, 0}, {{1, 2}, {}}, -1, 0},
        {"an empty source can be selected", {{}, {1, 2}}, {0}, {{}, {1, 2}}, 0, 0},
        {"an empty source never moves", {{}, {1, 2}}, {0, 1}, {{}, {1, 2}}, -1, 0},
        {"first tap selects only", {{1, 2}, {}}, {0}, {{1, 2}, {}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.level, /*classic=*/false);
        for (int t : c.taps) Tap(t);
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(game->SelectedBranch(), c.selectedAfter < 0 ? nullptr : game->GetBranch(c.selectedAfter));
        EXPECT_EQ(game->HistoryCount(), c.historyAfter);
        Advance(2.0);
        EXPECT_EQ(Board(), c.after);
        EXPECT_FALSE(AnyPending());
    }
}

TEST_F(MoveTest, ThePartOfARunThatStaysBehindIsNoLongerHighlighted) {
    Build({{1, 2, 2, 2}, {3, 2}});
    Tap(0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(B(0).Birds()[i]->CurrentAnimation(), "touching");
    EXPECT_EQ(B(0).Birds()[0]->CurrentAnimation(), "idle");
    Tap(1);
    ASSERT_EQ(B(0).Size(), 2);
    EXPECT_EQ(B(0).Top()->CurrentAnimation(), "idle");
    EXPECT_EQ(B(1).Top()->CurrentAnimation(), "fly");
}

TEST_F(MoveTest, AMovedBirdFliesOneSecondLandsAndSettlesHalfASecondLaterOnRealTime) {
    Build({{1, 2}, {3}, {}});
    Move(0, 2);
    Bird* bird = B(2).Top();
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->isFlying);
    EXPECT_EQ(bird->GetOrder(), 5);
    EXPECT_FALSE(CanTap(2));
    EXPECT_TRUE(game->IsPending(bird));
    Advance(0.95);
    EXPECT_TRUE(bird->isFlying);
    Advance(0.1);
    EXPECT_FALSE(bird->isFlying);
    EXPECT_EQ(bird->GetOrder(), 1);
    EXPECT_EQ(bird->CurrentAnimation(), "grounding");
    EXPECT_EQ(bird->direction, BranchDirection::LEFT);  // branch 2 stands on the left
    EXPECT_FALSE(CanTap(2));
    EXPECT_TRUE(game->IsPending(bird));
    const int triggers = B(2).animator()->TriggerCount(Branch::BirdTrigger);
    // The settle counts real time: a stopped game clock does not hold it back.
    runtime->timeScale = 0;
    Advance(0.55);
    EXPECT_TRUE(CanTap(2));
    EXPECT_FALSE(game->IsPending(bird));
    EXPECT_EQ(B(2).animator()->TriggerCount(Branch::BirdTrigger), triggers + 1);
    EXPECT_EQ(B(2).animator()->GetInteger(Branch::BirdCountTrigger), 1);
    EXPECT_TRUE(game->CanUndo());
}

TEST_F(MoveTest, ABirdMovedToARightBranchTurnsToFaceItsSide) {
    Build({{1, 2}, {}});
    Move(0, 1);
    Bird* bird = B(1).Top();
    Advance(1.1);
    EXPECT_EQ(bird->direction, BranchDirection::RIGHT);
    // Mirrored twice (the branch and the bird): a right-hand bird faces the other way on screen.
    EXPECT_LT(bird->transform().lossyScale().x, 0);
    EXPECT_TRUE(engine::NearlyEqual(bird->transform().position(), B(1).birdPos[0]->transform().position(), 1e-3f));
}

TEST_F(MoveTest, ABirdRedirectedInMidAirNeverLandsOnItsFirstBranch) {
    // 0 and 3 hold one bird each; 1 is where both go first, 2 is where the pair goes next.
    Build({{1}, {}, {}, {1}}, /*classic=*/false);
    Move(0, 1);  // y, lands at 1.0 and settles at 1.5
    Advance(0.9);
    Move(3, 1);  // x, would land at 1.9
    Bird* x = B(1).Top();
    Advance(0.7);  // y has settled: branch 1 is selectable while x is still in the air
    ASSERT_TRUE(CanTap(1));
    ASSERT_TRUE(x->isFlying);
    engine::Animator* first = B(1).animator();
    const int firstLandings = first->TriggerCount(Branch::BirdTrigger);
    Move(1, 2);  // the run (x on top, y) moves on
    EXPECT_EQ(B(2).Size(), 2);
    EXPECT_TRUE(B(1).IsEmpty());
    Advance(3);
    EXPECT_EQ(first->TriggerCount(Branch::BirdTrigger), firstLandings);
    EXPECT_EQ(B(2).animator()->TriggerCount(Branch::BirdTrigger), 2);
    EXPECT_FALSE(x->isFlying);
    EXPECT_TRUE(x->transform().IsChildOf(B(2).transform()));
    EXPECT_FALSE(AnyPending());
}

TEST_F(MoveTest, UndoStaysRefusedUntilAMovedBirdHasReallySettledOnItsNewBranch) {
    // A bird moved on from a branch before its settle there must stay pending until it settles
    // where it went.
    Build({{1}, {}, {}, {1}}, /*classic=*/false);
    Move(0, 1);
    Advance(0.9);
    Move(3, 1);
    Advance(1.05);  // x has landed on 1 (at 1.9); its settle there is due at 2.4
    ASSERT_TRUE(CanTap(1));
    Move(1, 2);
    Advance(0.5);  // the stale settle on branch 1 passes here
    EXPECT_FALSE(game->CanUndo());
    Advance(1.2);
    EXPECT_TRUE(game->CanUndo());
}

TEST_F(MoveTest, AClassicBranchSolvesAtTheSettleAndReleasesOneBirdEvery50ms) {
    Build({{0, 0, 0}, {0}, {1, 1}, {1, 1}});
    Move(1, 0);
    EXPECT_TRUE(game->IsPlaying());
    Advance(1.45);
    EXPECT_EQ(B(0).Size(), 4);
    Advance(0.12);  // the settle at about 1.52 s found it solved and started the release
    EXPECT_LT(B(0).Size(), 4);
    EXPECT_GT(B(0).Size(), 0);
    EXPECT_FALSE(CanTap(0));
    EXPECT_FALSE(game->CanUndo());  // released birds are on their way
    Advance(0.2);
    EXPECT_TRUE(B(0).IsEmpty());
    EXPECT_TRUE(CanTap(0));
    Advance(1.2);  // the last bird is still flying until about 3.2 s
    EXPECT_FALSE(game->CanUndo());
    Advance(0.4);
    EXPECT_TRUE(game->CanUndo());
    const LevelBase* stage = game->levelBase();
    for (const auto& [bird, pending] : game->BirdFlyingStatus()) {
        if (bird->id != 0) continue;
        EXPECT_TRUE(bird->IsParticleEffectOn());
        EXPECT_EQ(bird->CurrentAnimation(), "fly");
        // Branch 0 stands on the left: its birds cross to the right-hand anchor.
        EXPECT_LE(Distance(bird->transform().position(), stage->rightFlyingPos->transform().position()), 2.2f);
    }
}

TEST_F(MoveTest, AChallengeBranchFullOfOneColourOnlyTurnsUnselectable) {
    Build({{0, 0, 0}, {0}, {1, 1}, {1, 1}}, /*classic=*/false);
    int solves = 0;
    B(0).OnSolve = [&](Branch*) { ++solves; };
    Move(1, 0);
    Advance(3);
    EXPECT_EQ(B(0).Size(), 4);
    EXPECT_FALSE(CanTap(0));
    EXPECT_EQ(solves, 0);
    EXPECT_TRUE(game->IsPlaying());
}

TEST_F(MoveTest, TheMoveThatCompletesTheBoardWinsAtOnce) {
    Build({{0, 0, 0}, {0}, {}});
    Move(1, 0);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_TRUE(game->IsSolved());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(CanTap(i));
    // Classic: the solved branch still releases by itself at its settle.
    Advance(1.8);
    EXPECT_TRUE(B(0).IsEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(CanTap(i)) << "a settle after the win frees branch " << i;
    // The winning selection stays; every later tap is ignored.
    EXPECT_EQ(game->SelectedBranch(), &B(1));
    Tap(2);
    Tap(0);
    EXPECT_EQ(game->SelectedBranch(), &B(1));
    EXPECT_EQ(game->HistoryCount(), 1);
}

TEST_F(MoveTest, AChallengeLevelReleasesEveryBirdOneSecondAfterVictory) {
    Build({{0, 0, 0}, {0}, {1, 1, 1, 1}}, /*classic=*/false);
    Move(1, 0);
    ASSERT_FALSE(game->IsPlaying());
    Advance(0.95);
    EXPECT_EQ(B(0).Size(), 4);
    EXPECT_EQ(B(2).Size(), 4);
    Advance(0.1);
    EXPECT_LT(B(2).Size(), 4);
    Advance(0.3);
    EXPECT_TRUE(B(0).IsEmpty());
    EXPECT_TRUE(B(2).IsEmpty());
    Advance(2);
    for (const auto& [bird, pending] : game->BirdFlyingStatus()) {
        EXPECT_FALSE(bird->isFlying);  // the last one was still landing when it was released
        EXPECT_TRUE(bird->IsParticleEffectOn());
    }
}

TEST_F(MoveTest, ALevelSolvedWhenBuiltIsWonAtTheFirstSolvingSettleOrTheNextSecondTap) {
    Build({{0, 0, 0, 0}, {}});
    EXPECT_FALSE(game->IsPlaying());

    Build({{0, 0, 0, 0}, {}}, /*classic=*/false);
    EXPECT_TRUE(game->IsPlaying());
    Tap(0);  // solved: unselectable
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    Tap(1);
    EXPECT_TRUE(game->IsPlaying());
    Tap(0);
    EXPECT_FALSE(game->IsPlaying());
}

TEST_F(MoveTest, BranchesAlternateColumnsAndStandAtTheScreenEdges) {
    Build({{0}, {1}, {2}, {3}, {4}});
    const LevelBase* stage = game->levelBase();
    const float h = 5.0f * engine::Camera::main()->aspect();
    EXPECT_NEAR(stage->leftBranches->transform().position().x, -h - 0.15f, 1e-4);
    EXPECT_NEAR(stage->rightBranches->transform().position().x, h + 0.15f, 1e-4);
    // Both columns stand at the middle of the play area the framing measured (0.5 without one).
    ASSERT_TRUE(game->HasPlayArea());
    EXPECT_NEAR(stage->leftBranches->transform().position().y, game->ColumnY(), 1e-4);
    EXPECT_NEAR(stage->rightBranches->transform().position().y, game->ColumnY(), 1e-4);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool left = i % 2 == 0;
        EXPECT_EQ(B(i).direction, left ? BranchDirection::LEFT : BranchDirection::RIGHT);
        EXPECT_EQ(B(i).transform().parent(), &(left ? stage->leftBranches : stage->rightBranches)->transform());
        EXPECT_EQ(B(i).transform().GetSiblingIndex(), i / 2);
        EXPECT_EQ(B(i).transform().localScale().x, left ? 1.0f : -1.0f);
        EXPECT_EQ(B(i).target, left ? stage->rightFlyingPos : stage->leftFlyingPos);
        EXPECT_EQ(B(i).status->flipX, !left);
    }
}

TEST_F(MoveTest, BirdsOfALevelBuildFlyInFromBeyondTheEdgeForAboutASecond) {
    game->InitLevel(LevelData{{0, 1}, {2}});
    Bird* bird = B(1).Top();
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(engine::NearlyEqual(bird->transform().position(), B(1).transform().position() + engine::Vec3{2, 2, 0}));
    EXPECT_EQ(bird->direction, BranchDirection::RIGHT);
    EXPECT_FALSE(game->IsPending(bird));  // build flights are not pending
    Advance(0.7);
    EXPECT_TRUE(bird->isFlying);
    Advance(0.6);
    EXPECT_FALSE(bird->isFlying);
    EXPECT_EQ(game->BirdFlyingStatus().size(), 3u);
}

namespace {
struct BadLevel {
    const char* name;
    LevelData level;
    int branches;
    int birds;
    const char* logged;  // a fragment of the expected log line
};
}  // namespace

TEST_F(MoveTest, BadLevelDataNeverCrashesAndIsLogged) {
    LevelData thirteen(13, std::vector<int>{});
    thirteen[12] = {0};
    const BadLevel cases[] = {
        {"five ids in a branch", {{0, 0, 0, 0, 1}, {1, 1, 1}}, 2, 7, "Branch is full: Branch BranchOak: Bird0 - Bird0 - Bird0 - Bird0"},
        {"more than 12 branches", thirteen, 12, 0, "Level has 13 branches; only the first 12 are used"},
        {"a colour with no template", {{0, 99, 0}, {}}, 2, 2, "No bird template for colour 99 (branch 0); skipped"},
        {"a negative colour", {{-1, 0}, {}}, 2, 1, "No bird template for colour -1 (branch 0); skipped"},
        {"an empty level", {}, 0, 0, "Level has no branches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        Build(c.level, /*classic=*/false);
        EXPECT_EQ(game->BranchCount(), c.branches);
        EXPECT_EQ(static_cast<int>(game->BirdFlyingStatus().size()), c.birds);
        EXPECT_EQ(log->CountContaining(c.logged), 1) << c.logged;
        int perched = 0;
        for (int i = 0; i < game->BranchCount(); ++i) {
            EXPECT_LE(B(i).Size(), 4);
            perched += B(i).Size();
        }
        EXPECT_EQ(perched, c.birds);
        for (int i = 0; i < game->BranchCount(); ++i) Tap(i);  // taps on it stay harmless
    }
}

namespace {
class SoundTest : public BoardFixture {
protected:
    SoundTest() : BoardFixture(/*withAudio=*/true) {}
};
}  // namespace

TEST_F(SoundTest, SelectingPlaysATweetAndEveryTakeOffAFlap) {
    Build({{1, 2, 2}, {}});
    audio().Clear();
    Tap(0);
    ASSERT_EQ(audio().Count(engine::HeadlessAudio::Event::OneShot), 1);
    EXPECT_EQ(audio().events()[0].clip.rfind("Sounds/Tweet", 0), 0u);
    Tap(1);
    ASSERT_EQ(audio().Count(engine::HeadlessAudio::Event::OneShot), 3);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(audio().events()[i].clip.rfind("Sounds/Flap", 0), 0u);
        EXPECT_EQ(audio().events()[i].volume, 1.0f);
    }
}

TEST_F(SoundTest, AHeldBranchTakesBirdsButNoTapPicksItUpUntilItIsLetGo) {
    Build({{1, 2}, {2}, {}});
    game->Hold(B(1), true);
    EXPECT_FALSE(CanTap(1));
    EXPECT_TRUE(game->TakesTaps(game->GetBranch(1))) << "the board itself has nothing against it";
    audio().Clear();
    Tap(1);
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    EXPECT_TRUE(audio().events().empty()) << "a held branch is passed over, not refused";
    Move(0, 1);  // still a destination
    EXPECT_EQ(Ids(B(1)), (std::vector<int>{2, 2}));
    Advance(2);
    EXPECT_FALSE(CanTap(1)) << "the settle of its new birds does not let it go";
    game->Hold(B(1), false);
    EXPECT_TRUE(CanTap(1));
    // A new level holds nothing, even on a branch the pool hands out again.
    game->Hold(B(0), true);
    Build({{1, 2}, {2}, {}});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(game->IsHeld(game->GetBranch(i))) << i;
}

TEST_F(SoundTest, ARefusedMoveShakesTheDestinationWithACrossAndSaysNoThenComesBackToRest) {
    Build({{1, 2}, {3}, {}});
    const float rest = B(1).transform().localPosition().x;
    audio().Clear();
    Move(0, 1);  // a 2 onto a 3
    EXPECT_EQ(Board(), (std::vector<std::vector<int>>{{1, 2}, {3}, {}}));
    ASSERT_FALSE(audio().events().empty());
    EXPECT_EQ(audio().events().back().clip, "Sounds/No");
    EXPECT_TRUE(B(1).IsShowingRefusal());
    ASSERT_TRUE(B(1).refusal->enabled());
    EXPECT_EQ(B(1).refusal->sprite, B(1).icWrong);
    EXPECT_EQ(game->SelectedBranch(), nullptr);
    // Refused again mid-shake: the second shake swings about the same rest, not the offset one.
    float farthest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        farthest = std::max(farthest, std::fabs(B(1).transform().localPosition().x - rest));
    }
    EXPECT_GT(farthest, 0.02f) << "the branch never moved";
    Move(0, 1);
    Advance(1.0);
    EXPECT_FALSE(B(1).IsShowingRefusal());
    EXPECT_FLOAT_EQ(B(1).transform().localPosition().x, rest);
    EXPECT_FALSE(B(1).refusal->enabled()) << "the cross stays";
    EXPECT_FALSE(B(0).IsShowingRefusal()) << "only the destination shakes";
    // A move that is allowed says nothing of the kind.
    audio().Clear();
    Move(0, 2);
    for (const auto& e : audio().events()) EXPECT_NE(e.clip, "Sounds/No");
    EXPECT_FALSE(B(2).IsShowingRefusal());
}

TEST_F(MoveTest, ARunLeavesOneBirdAfterAnotherArrivesFromAboveAndLandsInTheFlightTime) {
    // Branch 2 stands above branch 0 in the left column: the run flies up onto it.
    Build({{1, 3, 3, 3}, {}, {}});
    ASSERT_GT(B(2).transform().position().y, B(0).transform().position().y);
    std::vector<Bird*> run;
    for (int i = 3; i >= 1; --i) run.push_back(B(0).Birds()[static_cast<size_t>(i)].get());
    std::vector<engine::Vec3> start;
    for (Bird* b : run) start.push_back(b->transform().position());
    Move(0, 2);
    ASSERT_EQ(B(2).Size(), 3);
    auto moved = [&](size_t k) {
        const engine::Vec3 p = run[k]->transform().position();
        return std::fabs(p.x - start[k].x) + std::fabs(p.y - start[k].y) > 1e-4f;
    };
    Frames(3);  // 50 ms: the first bird is away, the others still wait their turn
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    EXPECT_FALSE(moved(2));
    Frames(3);  // 100 ms: the second is off, 70 ms after the first
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(2));
    Frames(4);
    EXPECT_TRUE(moved(2));
    for (Bird* b : run) EXPECT_EQ(b->CurrentAnimation(), "fly");
    // The last part of every flight comes down onto the slot from above, never up through the wood.
    const float flight = 1.0f;
    float t = 10 * kFrame;
    bool allAbove = true;
    for (; t < flight - kFrame; t += kFrame) {
        Frames(1);
        if (t < 0.6f) continue;
        for (size_t k = 0; k < run.size(); ++k) {
            const engine::GameObject* slot = B(2).birdPos[k].get();
            allAbove = allAbove && run[k]->transform().position().y >= slot->transform().position().y - 1e-4f;
        }
    }
    EXPECT_TRUE(allAbove);
    Frames(3);  // the flight time is up: every bird of the run is on its slot, the last one too
    for (size_t k = 0; k < run.size(); ++k) {
        EXPECT_FALSE(run[k]->isFlying) << k;
        const engine::Vec3 d = run[k]->transform().position() - B(2).birdPos[k]->transform().position();
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y), 1e-3f) << k;
    }
}

TEST_F(MoveTest, BirdsSideBySideBreatheAtDifferentPointsOfTheirLoop) {
    Build({{1, 1, 2, 2}, {3, 3, 4, 4}});
    std::vector<float> phases;
    for (int b = 0; b < 2; ++b)
        for (const auto& bird : B(b).Birds()) phases.push_back(bird->IdlePhase());
    std::sort(phases.begin(), phases.end());
    for (size_t i = 1; i < phases.size(); ++i) EXPECT_GT(phases[i] - phases[i - 1], 0.05f) << "two birds in step";
}

TEST_F(MoveTest, ASelectedRunStandsLiftedAndComesDownWhenPutBack) {
    Build({{1, 2, 2}, {}});
    auto bodyY = [&](int slot) {
        return B(0).Birds()[static_cast<size_t>(slot)]->transform().GetChild(0)->localPosition().y;
    };
    Tap(0);
    Advance(0.3);
    EXPECT_NEAR(bodyY(2), Puzzle::Bird::SELECTED_LIFT, 1e-3);
    EXPECT_NEAR(bodyY(1), Puzzle::Bird::SELECTED_LIFT, 1e-3);
    EXPECT_NEAR(bodyY(0), 0, 1e-3) << "a bird below the run stays down";
    Tap(0);
    Advance(0.3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bodyY(i), 0, 1e-3);
}

TEST_F(MoveTest, APointerDownOnABranchReachesTheTapHandlerThenTheTutorial) {
    Build({{1, 2}, {}});
    std::vector<std::string> calls;
    auto handler = B(0).OnClick;
    B(0).OnClick = [&, handler](Branch* b) {
        calls.push_back("click");
        handler(b);
    };
    B(0).OnClickTutorial = [&](Branch*) { calls.push_back("tutorial"); };
    // Through the camera onto the branch's hit area, at the middle of its slots.
    const engine::Vec3 world = B(0).birdPos[1]->transform().position();
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    engine::Input::PointerDown({screen.x, screen.y});
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "tutorial"}));
    EXPECT_EQ(game->SelectedBranch(), &B(0));
}

TEST_F(MoveTest, TheMoveHintMarksEveryOtherBranchForTheSelectedSource) {
    Build({{1, 2}, {}, {3, 2}, {2, 2, 2, 1}});
    game->EnableMoveHint();
    Tap(0);
    EXPECT_FALSE(B(0).status->enabled());
    const bool expected[] = {false, true, true, false};
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(B(i).status->enabled());
        EXPECT_EQ(B(i).status->sprite, expected[i] ? B(i).icOk : B(i).icWrong);
    }
    Tap(3);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(B(i).status->enabled());
    game->Reset();
    EXPECT_FALSE(game->IsMoveHintOn());
}

TEST_F(MoveTest, TheBoardTestSceneStartsItsClassicLevelWithoutAnApplicationController) {
    // The catalogue reads its replacement text on first use: the small board series, so the
    // level is known whatever the packaged series holds.
    Consts::GameConfig::Instance().CustomClassicLevel = *engine::Resources::LoadText("levels/BoardTestSeries.json");
    BoardContent::RegisterBoardTestScene(3);
    ASSERT_TRUE(engine::SceneManager::LoadScene(BoardContent::BOARD_TEST_SCENE));
    Frames(1);
    auto* test = engine::FindObjectOfType<GameController>();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isTest);
    // The scene builds classic level 3 of the packaged series.
    const auto level = Puzzle::LevelCatalogue::Instance().GetClassicLevelData(3);
    ASSERT_FALSE(level.empty());
    std::size_t birds = 0;
    for (const auto& branch : level) birds += branch.size();
    EXPECT_EQ(test->BranchCount(), static_cast<int>(level.size()));
    EXPECT_EQ(test->BirdFlyingStatus().size(), birds);
    Advance(2);
    for (int i = 0; i < test->BranchCount(); ++i) EXPECT_TRUE(test->GetBranch(i)->CanAction());
}

TEST_F(MoveTest, ABirdMovedOntoABranchAtTheEndOfItsReleaseStaysThere) {
    Build({{0, 0, 0}, {0}, {1, 1}, {2, 1}});
    Move(1, 0);
    // The release pops its last bird at about 1.67 s and looks again 50 ms later.
    Advance(1.5);
    while (!B(0).IsEmpty()) Frames(1);
    ASSERT_TRUE(B(0).IsReleasing());
    Move(2, 0);  // an empty branch is a valid destination, releasing or not
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1, 1}));
    Advance(3);
    EXPECT_EQ(Ids(B(0)), (std::vector<int>{1, 1}));
    EXPECT_FALSE(B(0).IsReleasing());
    Move(3, 0);
    Advance(2);
    EXPECT_EQ(Ids(B(3)), (std::vector<int>{2}));
}

TEST_F(MoveTest, LeavingShuffleModeKeepsSolvedAndReleasingBranchesLocked) {
    for (bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic" : "challenge");
        Build({{0, 0, 0}, {0}, {1, 2}, {2, 1}}, classic);
        Move(1, 0);
        Advance(1.45);
        while (classic && B(0).Size() == 4) Frames(1);  // the release has begun
        game->ToggleShuffleMode();
        game->ToggleShuffleMode();
        EXPECT_FALSE(CanTap(0));
        EXPECT_TRUE(CanTap(1));
        EXPECT_TRUE(CanTap(2));
        Tap(0);
        EXPECT_EQ(game->SelectedBranch(), nullptr);
    }
}
