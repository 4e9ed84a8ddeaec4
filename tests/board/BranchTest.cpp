// The branch on its own, the columns, the bird actor, the pools and the skin catalogues.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardFixture.h"
#include "board/Branches.h"
#include "engine/core/Pool.h"
#include "flow/MainController.h"

using namespace Puzzle;
using board_test::BoardFixture;
using Scenes::BoardContent;

namespace {

// Tests work at two levels: on bare branches and birds taken straight from the pools, and on the
// fixture's full board where several parts have to act together. The helpers return pooled
// objects, so a spawn may hand back one that was despawned earlier in the same test.
class BranchTest : public BoardFixture {
protected:
    /// A bare branch from the first style, and fresh birds of the given colours.
    Branch* NewBranch() {
        auto* branch = engine::Pool::Spawn<Branch>(BoardContent::BranchTemplate(0));
        // Gives a known place whether the object is new or reused.
        branch->transform().SetPosition({0, 0, 0});
        return branch;
    }
    // The colour is also the index into the templates, so it must lie within that list.
    Bird* NewBird(int id) { return engine::Pool::Spawn<Bird>(BoardContent::BirdTemplates()[static_cast<size_t>(id)]); }
    Branch* Filled(const std::vector<int>& ids) {
        Branch* b = NewBranch();
        // Birds are added bottom first and are still flying when Filled returns. A test that needs
        // them perched has to advance time itself.
        for (int id : ids) b->Add(NewBird(id), false);
        return b;
    }
};

// The stack as built, bottom first, and what the branch should say about it.
struct StackCase {
    std::vector<int> ids;
    std::vector<int> run;  // top first
    // An empty branch counts as homogenous.
    bool homogenous;
    // Needs four birds of one colour: three alike are homogenous but not solved, and neither is an
    // empty branch.
    bool solved;
};

}  // namespace

// The run is read from the top down and stops at the first other colour: {1, 2, 1, 2} gives just
// {2}, and {2, 1, 1, 1} gives three 1s.
TEST_F(BranchTest, RunsHomogeneityAndSolvedReadTheStack) {
    const StackCase cases[] = {
        {{}, {}, true, false},
        {{1, 1, 2, 2}, {2, 2}, false, false},
        {{3, 3, 3, 3}, {3, 3, 3, 3}, true, true},
        {{3, 3, 3}, {3, 3, 3}, true, false},
        {{1, 2, 1, 2}, {2}, false, false},
        {{2, 1, 1, 1}, {1, 1, 1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        Branch* b = Filled(c.ids);
        std::vector<int> run;
        const auto birds = b->GetContinuousBird();
        for (Bird* bird : birds) run.push_back(bird->id);
        EXPECT_EQ(run, c.run);
        // front() must not be called on an empty vector, and the first case yields one.
        if (!birds.empty()) {
            EXPECT_EQ(birds.front(), b->Top());
        }
        EXPECT_EQ(b->IsHomogenous(), c.homogenous);
        EXPECT_EQ(b->IsSolve(), c.solved);
        EXPECT_EQ(b->Size(), static_cast<int>(c.ids.size()));
        // A branch whose birds are in the air must not accept actions. For the empty stack the
        // condition is false anyway, so that case says nothing about CanAction.
        EXPECT_FALSE(b->CanAction() && !c.ids.empty());  // just added: all still flying
    }
}

TEST_F(BranchTest, AFifthBirdIsRefusedAndLeftWhereItWas) {
    Branch* b = Filled({0, 1, 2, 3});
    Bird* extra = NewBird(4);
    extra->transform().SetPosition({3, 3, 0});
    const auto before = b->Snapshot();
    // Taken before the refused Add, because the warning is expected to quote the branch as it was.
    // The text lists the birds top first.
    const std::string text = b->ToString();
    EXPECT_EQ(text, "Branch BranchOak: Bird3 - Bird2 - Bird1 - Bird0");
    EXPECT_FALSE(b->Add(extra, false));
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "Branch is full: " + text), 1);
    EXPECT_EQ(b->Snapshot(), before);
    EXPECT_FALSE(extra->isFlying);
    // The refusal must come before the bird is attached or set flying, or it would end up tied to
    // a branch that does not hold it.
    EXPECT_EQ(extra->transform().parent(), nullptr);
    // Gives a flight started by mistake time to move the bird away from (3, 3).
    Advance(1.1);
    EXPECT_TRUE(engine::NearlyEqual(extra->transform().position(), {3, 3, 0}));
}

TEST_F(BranchTest, PopAndEmptyQueriesGiveNothingOnAnEmptyBranch) {
    Branch* b = NewBranch();
    EXPECT_EQ(b->Pop(), nullptr);
    EXPECT_TRUE(b->GetContinuousBird().empty());
    // Has no result to check; it just has to cope with a branch without birds.
    b->HighlightBirds();
    Branch* two = Filled({1, 2});
    Bird* top = two->Top();
    EXPECT_EQ(two->Pop(), top);
    // Pop keeps the animator's count in step with the stack: two birds minus one.
    EXPECT_EQ(two->animator()->GetInteger(Branch::BirdCountTrigger), 1);
    const auto snap = two->Snapshot();
    two->Pop();
    EXPECT_EQ(snap.size(), 1u);  // a snapshot does not follow later changes
}

TEST_F(BranchTest, WithoutFreeAfterSolveAFullBranchKeepsItsBirds) {
    Branch* b = NewBranch();
    // Four equal birds would normally set off the solve. With the flag off each landing is still
    // reported, but OnSolve is not called and the birds stay.
    b->freeAfterSolve = false;
    int solves = 0, finished = 0;
    b->OnSolve = [&](Branch*) { ++solves; };
    b->OnFlyingFinish = [&](Bird*) { ++finished; };
    for (int i = 0; i < 4; ++i) b->Add(NewBird(2), true);
    Advance(2);
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(solves, 0);
    EXPECT_EQ(b->Size(), 4);
    EXPECT_FALSE(b->IsReleasing());
}

TEST_F(BranchTest, FreeAllBirdReleasesAfterOneSecondOfGameTime) {
    // Two birds are not a solved branch, so this shows that the release itself does not depend on
    // the stack being complete.
    Branch* b = Filled({1, 1});
    b->target = engine::GameObject::Create("Away");
    Advance(2);
    b->FreeAllBird();
    // With game time stopped, two seconds of frames must not count towards the delay. Afterwards
    // 0.98 s is just too short and 1.08 s is enough.
    runtime->timeScale = 0;
    Advance(2);
    EXPECT_EQ(b->Size(), 2);  // game time stood still
    runtime->timeScale = 1;
    Advance(0.98);
    EXPECT_EQ(b->Size(), 2);
    Advance(0.1);
    EXPECT_TRUE(b->IsEmpty());
}

TEST_F(BranchTest, ABranchBackFromThePoolStartsEmptyAndWithoutItsIcon) {
    Branch* b = Filled({1, 2});
    b->SetStatus(true);
    b->transform().SetLocalPosition({3, 4, 0});
    // Kept because the object lives on in the pool, where its count must already be back to 0
    // before anyone spawns it again.
    engine::Animator* animator = b->animator();
    engine::Pool::Despawn(&b->gameObject());
    EXPECT_EQ(animator->GetInteger(Branch::BirdCountTrigger), 0);
    Branch* again = NewBranch();
    // Without this the checks below could pass on a fresh branch and prove nothing about the
    // reset.
    EXPECT_EQ(again, b);  // the same object, reused
    EXPECT_TRUE(again->IsEmpty());
    EXPECT_FALSE(again->status->enabled());
    // The birds it held were still flying in: their landings must not reach the reused branch.
    int finished = 0, settles = 0;
    // Set on the reused branch, so a late landing of the old birds would be counted here.
    again->OnFlyingFinish = [&](Bird*) { ++finished; };
    again->OnSettle = [&](Branch*) { ++settles; };
    Advance(2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(settles, 0);
    EXPECT_EQ(animator->TriggerCount(Branch::BirdTrigger), 0);
}

TEST_F(BranchTest, ABirdBackFromThePoolIsUnmirroredFacingLeftWithItsTrailOff) {
    Bird* bird = NewBird(3);
    // Changes each thing the pool has to reset: mirroring, direction, trail and the flying mark.
    bird->Flip();
    bird->direction = BranchDirection::RIGHT;
    bird->EnableParticleEffect();
    bird->isFlying = true;
    engine::Pool::Despawn(&bird->gameObject());
    // A despawned bird is parked at (-10, -10) straight away, not at its next spawn.
    EXPECT_TRUE(engine::NearlyEqual(bird->transform().position(), {-10, -10, 0}));
    Bird* again = NewBird(3);
    EXPECT_EQ(again, bird);
    EXPECT_EQ(again->transform().localScale().x, 1.0f);
    EXPECT_EQ(again->direction, BranchDirection::LEFT);
    EXPECT_FALSE(again->IsParticleEffectOn());
    EXPECT_FALSE(again->isFlying);
}

TEST_F(BranchTest, GroundingThenFlyingWithinTheLandingStaysInFly) {
    Bird* bird = NewBird(0);
    bird->Grounding();
    EXPECT_EQ(bird->CurrentAnimation(), "grounding");
    // Grounding is a one-shot that ends in idle. Taking off 0.1 s into it must cancel that ending,
    // or the bird would drop to idle in mid-flight.
    Advance(0.1);
    bird->Flying();
    Advance(1);
    EXPECT_EQ(bird->CurrentAnimation(), "fly");
    bird->Grounding();
    runtime->timeScale = 0;  // the end of a one-shot counts real time
    Advance(0.5);
    EXPECT_EQ(bird->CurrentAnimation(), "idle");
}

TEST_F(BranchTest, ChangingTheSkinOfAFlyingBirdKeepsItsFlight) {
    Bird* bird = NewBird(0);
    bird->Flying();
    Advance(0.2);
    auto* anim = bird->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    const float time = anim->GetCurrent()->time;
    // Noted beforehand, so the test can demand exactly one more of each: the skin change sets the
    // pose up and applies it once, without waiting for a frame.
    const int poses = anim->setupPoseCount(), applies = anim->applyCount();
    bird->ChangeSkin("winter");
    EXPECT_EQ(anim->skin(), "winter");
    EXPECT_EQ(anim->GetCurrent()->animation, "fly");
    // An equal time means that the animation ran on and was not restarted.
    EXPECT_EQ(anim->GetCurrent()->time, time);
    EXPECT_EQ(anim->setupPoseCount(), poses + 1);
    EXPECT_EQ(anim->applyCount(), applies + 1);
}

TEST_F(BranchTest, ColumnsStackTheirBranches1Point1Apart) {
    // Child i of n sits at 1.1 * i - 0.55 * n. For three that gives -1.65, -0.55 and 0.55, with
    // child 0 lowest.
    const std::vector<std::vector<float>> layouts = {{-0.55f}, {-1.1f, 0}, {-1.65f, -0.55f, 0.55f}};
    for (const auto& expected : layouts) {
        SCOPED_TRACE(expected.size());
        auto* column = engine::GameObject::Create("Column")->AddComponent<Branches>();
        for (size_t i = 0; i < expected.size(); ++i) NewBranch()->transform().SetParent(&column->transform(), false);
        column->Sort();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(column->transform().GetChild(static_cast<int>(i))->localPosition().y, expected[i], 1e-5);
            EXPECT_EQ(column->transform().GetChild(static_cast<int>(i))->localPosition().x, 0);
        }
    }
}

TEST_F(BranchTest, AddNewBranchSlidesTheColumnAndPutsTheNewOneLowest) {
    auto* column = engine::GameObject::Create("Column")->AddComponent<Branches>();
    // Off the origin on purpose, as the layout is in the column's local space.
    column->transform().SetPosition({-3, 0.5f, 0});
    for (int i = 0; i < 2; ++i) NewBranch()->transform().SetParent(&column->transform(), false);
    column->Sort();
    Branch* added = NewBranch();
    added->gameObject().SetActive(false);
    column->AddNewBranch(added);
    // The slide is still running at 0.2 s and over by 0.3 s; the new branch appears when it ends.
    Advance(0.2);
    EXPECT_FALSE(added->gameObject().activeSelf());
    Advance(0.1);
    ASSERT_EQ(column->transform().childCount(), 3);
    // The new branch becomes child 0, so the two old ones move up by 0.55, from -1.1 and 0 to
    // -0.55 and 0.55.
    EXPECT_EQ(column->transform().GetChild(0), &added->transform());
    EXPECT_TRUE(added->gameObject().activeSelf());
    const float expected[] = {-1.65f, -0.55f, 0.55f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(column->transform().GetChild(i)->localPosition().y, expected[i], 1e-4) << i;
}

TEST_F(BranchTest, TweetsAndFlapsAreDrawnUniformlyWhateverTheColour) {
    BirdManager* birds = game->Services().birds.get();
    ASSERT_EQ(birds->tweeetSounds.size(), 4u);
    for (int id : {0, 7}) {
        std::map<std::string, int> counts;
        for (int i = 0; i < 4000; ++i) counts[birds->GetTweet(id)->name]++;
        ASSERT_EQ(counts.size(), 4u);
        // 4000 draws over four clips give 1000 each on average, with a standard deviation of about
        // 27, so 150 leaves ample room for chance.
        for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 150) << name;
    }
}

TEST_F(BranchTest, ShuffledBirdTemplatesKeepEqualColoursEqual) {
    // The fixture switches this off for predictable boards; here the change of colours is the
    // subject.
    config.RandomBirdEachLevel = true;
    const LevelData level = {{0, 1, 0, 1}, {1, 0, 1, 0}, {}};
    std::set<std::vector<std::vector<int>>> seen;
    for (int round = 0; round < 6; ++round) {
        Build(level);
        const auto board = Board();
        seen.insert(board);
        EXPECT_EQ(board[0][0], board[0][2]);
        EXPECT_EQ(board[0][1], board[0][3]);
        // Compares places, not numbers: the level has 0 at [0][0] and at [1][1], so both must show
        // the same colour whichever one was drawn, while 0 and 1 must stay different.
        EXPECT_EQ(board[0][0], board[1][1]);
        EXPECT_NE(board[0][0], board[0][1]);
    }
    // At least two of the six rounds must differ, or the templates were not shuffled at all.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(BranchTest, ANewBranchStyleChangesEveryBranchAtOnceAndLaterBranchesComeFromIt) {
    // Two styles with pictures of their own, so a change is visible.
    auto style = [](const std::string& name) {
        std::vector<std::shared_ptr<engine::Sprite>> v;
        for (int i = 1; i <= 3; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->path = name + std::to_string(i);
            v.push_back(s);
        }
        // The builder keeps its own copy of the sprites, because v ends with the call to style.
        return engine::Template("Branch" + name, [v](engine::GameObject& root) {
            root.AddComponent<engine::SpriteRenderer>();
            auto* b = root.AddComponent<Branch>();
            b->variants = v;
            // One slot for each of the four birds a branch can hold.
            for (int i = 0; i < 4; ++i) b->birdPos.emplace_back(engine::GameObject::Create("Slot", &root.transform()));
        });
    };
    // Must be replaced before Build, so that the level's branches come from the first style.
    game->Services().branches->skins = {{nullptr, style("Oak")}, {nullptr, style("Birch")}};
    Build({{1, 2}, {}, {2}});
    records.SaveGameData.selectedBranch = 1;
    game->UpdateBranchSkin();
    // rfind with position 0 is a prefix test, so it matches whichever of the three pictures a
    // branch shows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(B(i).renderer()->sprite->path.rfind("Birch", 0), 0u) << i;
    game->AddBranch();
    Advance(0.3);
    EXPECT_EQ(B(3).gameObject().name(), "BranchBirch");
    // Existing branches change their picture but remain objects of the old template, while the one
    // added later is spawned from the new one.
    EXPECT_EQ(B(0).gameObject().name(), "BranchOak");
}

TEST_F(BranchTest, ANewBirdSkinReachesPerchedAndFlyingBirds) {
    Build({{1, 2}, {}, {2}});
    // Puts a bird in the air, so that the update meets both perched and flying birds.
    Move(0, 1);
    records.SaveGameData.selectedBirdSkin = 2;
    game->UpdateBirdSkin();
    for (const auto& [bird, pending] : game->BirdFlyingStatus())
        EXPECT_EQ(bird->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true)->skin(), "winter");
    // The new skin must not end the flight.
    EXPECT_TRUE(B(1).Top()->isFlying);
}

TEST_F(BranchTest, ASkinSelectionOutsideTheListFallsBackToTheFirstAndIsLogged) {
    records.SaveGameData.selectedBirdSkin = 9;
    EXPECT_EQ(game->Services().birdSkins->Current().skinName, "default");
    // One entry for the one call to Current; the fallback must not go unnoticed.
    EXPECT_EQ(log->CountContaining("BirdSkinManager: no skin 9"), 1);
}

TEST_F(BranchTest, ABackgroundWithOneMusicClipAlwaysPlaysIt) {
    auto* audio = engine::GameObject::Create("AudioController")->AddComponent<AudioController>(records);
    ASSERT_EQ(IAudio::Player(), audio);
    BackgroundManager* backgrounds = BackgroundManager::Instance();
    records.SaveGameData.selectedBackground = 1;
    for (int i = 0; i < 5; ++i) {
        // The local variable audio hides the fixture's audio(), hence the this->. Clearing makes
        // the count below refer to one reload.
        this->audio().Clear();
        backgrounds->Reload();
        ASSERT_EQ(this->audio().Count(engine::HeadlessAudio::Event::Play), 1);
        EXPECT_EQ(this->audio().events().back().clip, "Sounds/Music2");
        EXPECT_TRUE(this->audio().events().back().loop);
    }
    // Reload changes the picture along with the music.
    EXPECT_EQ(backgrounds->backgroundImage->sprite, backgrounds->backgrounds[1].background);
}

TEST_F(BranchTest, TheFirstSceneStartOfANewPlayerClearsTheFirstLoadFlag) {
    // With an application controller; the start-up path checks the flag once.
    records.SaveGameData.isFirstLoad = true;
    GameController* second = nullptr;
    {
        // The board is wired up within the build, so its scene start runs in the next frame and
        // already finds the application controller.
        engine::Runtime::BuildGuard guard;
        second = AddConnectedBoard();
    }
    EXPECT_EQ(MainController::Instance()->Game.get(), second);
    Frames(1);
    EXPECT_FALSE(records.SaveGameData.isFirstLoad);
}

TEST_F(BranchTest, TheStageLiftsItsCurtainWhenTheSceneStarts) {
    engine::SpriteRenderer* curtain = game->levelBase()->PanelLoader.get();
    ASSERT_NE(curtain, nullptr);
    // The fixture ran the first frame: the fade has begun from a fully covered screen.
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    EXPECT_EQ(curtain->color.r, 0.99f);
    EXPECT_EQ(curtain->color.b, 0.96f);
    // After the fade the curtain is switched off as well as transparent.
    Advance(0.55);
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    EXPECT_NEAR(curtain->color.a, 0, 1e-4);
    // FadeOut has to switch the curtain back on before it can cover the screen; 0.15 s later it is
    // opaque.
    game->levelBase()->FadeOut();
    Advance(0.15);
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    EXPECT_NEAR(curtain->color.a, 1, 1e-4);
}

namespace {
// Adds an audio controller to the fixture's board, so the win sound reaches the headless audio and
// can be counted.
class WinTest : public BoardFixture {
protected:
    WinTest() : BoardFixture(/*withAudio=*/true) {}
    int WinSounds() const {
        int n = 0;
        // The comparison adds 1 for each event that carries the win clip, counted since the last
        // Clear.
        for (const auto& e : engine::Audio::headless()->events()) n += e.clip == "Sounds/Win";
        return n;
    }
};
}  // namespace

TEST_F(WinTest, TheWinSoundFollowsVictoryBy3sOnlyWithAnApplicationController) {
    for (bool withMain : {false, true}) {
        SCOPED_TRACE(withMain ? "with a main controller" : "stand-alone");
        // The first pass plays the fixture's own board, which has no application controller; the
        // second replaces it with a connected one.
        GameController* board = game;
        if (withMain) {
            engine::Runtime::BuildGuard guard;
            board = AddConnectedBoard();
        }
        game->Reset();
        // Lets the newly added board go through its scene start before the level is built. The
        // record is cleared afterwards, so start-up sounds do not count.
        Frames(1);
        audio().Clear();
        board->InitLevel(LevelData{{0, 0, 0}, {0}});
        Advance(2);
        board->OnClickHandle(board->GetBranch(1));
        board->OnClickHandle(board->GetBranch(0));
        ASSERT_FALSE(board->IsPlaying());
        // 2.9 s is just short of the delay and 3.1 s just past it. A stand-alone board stays
        // silent at both points.
        Advance(2.9);
        EXPECT_EQ(WinSounds(), 0);
        Advance(0.2);
        EXPECT_EQ(WinSounds(), withMain ? 1 : 0);
        if (withMain) {
            // A reset before the win sequence ends cancels it.
            board->InitLevel(LevelData{{0, 0, 0}, {0}});
            Advance(2);
            board->OnClickHandle(board->GetBranch(1));
            board->OnClickHandle(board->GetBranch(0));
            Advance(1);
            board->Reset();
            Advance(3);
            // The count was not cleared after the first win, so 1 means that the second win, reset
            // after one second, added no sound.
            EXPECT_EQ(WinSounds(), 1);
        }
    }
}
