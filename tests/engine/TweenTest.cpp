/*
 * Drives tweens, sequences and the object pool by stepping the fixture's frames and checking
 * values and callbacks between steps. A tween is made through a static call, configured by
 * chaining, and advanced by the frames that follow. The fixture supplies the runtime and its
 * clock, so the timings are counted in frames or simulated seconds, not in real waiting.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class TweenTest : public roost_test::EngineFixture {};
}  // namespace

TEST_F(TweenTest, MoveReachesItsTargetAfterItsDurationAndCompletesOnce) {
    GameObject* go = GameObject::Create("A");
    int completed = 0;
    Tweens::Move(go->transform(), {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Thirty frames cover half of the one-second move, so a frame is a sixtieth of a second and
    // linear easing gives 3 of 6.
    Frames(30);
    EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-3);
    // Stops at frame 59, one short of the end, to show that completion is not reported early.
    Frames(29);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(go->transform().position().x, 6.0f);
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsCallbacks) {
    GameObject* go = GameObject::Create("A");
    bool completed = false;
    Tweens::Move(go->transform(), {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Frames(30);
    // Returns how many tweens were ended, here the single move on this transform.
    EXPECT_EQ(Tweens::Kill(go->transform()), 1);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-3);
}

TEST_F(TweenTest, DelayedCallRunsOnRealTimeByDefault) {
    int calls = 0, gameCalls = 0;
    Tweens::DelayedCall(nullptr, 0.5f, [&] { ++calls; });
    // The last argument selects game time, which stands still at a time scale of 0, so this call
    // never comes due while the real-time one does.
    Tweens::DelayedCall(nullptr, 0.5f, [&] { ++gameCalls; }, false);
    runtime->timeScale = 0;
    Advance(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gameCalls, 0);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    GameObject* go = GameObject::Create("A");
    bool completed = false;
    Tweens::Move(go->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    Destroy(go);
    Advance(1);
    EXPECT_FALSE(completed);
    // Besides skipping the callback, the manager must let the tween go, or ended tweens would pile
    // up.
    EXPECT_EQ(Tweens::Manager().activeCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    float v = 0;
    // Each loop lasts 0.5 s, up to 1 and then back to 0. The 0.75 s mark is halfway down, and the
    // last step goes to 1.05 s, past the end. The tolerance of 0.04 is just over one frame of
    // movement, about 0.033.
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Advance(0.5);
    EXPECT_NEAR(v, 1.0f, 0.04f);
    Advance(0.25);
    EXPECT_NEAR(v, 0.5f, 0.04f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(TweenTest, IntegerTweenRoundsAndEndsExactly) {
    int shown = 10;
    Tweens::To<int>([&] { return shown; }, [&](int x) { shown = x; }, 35, 0.4f).SetEase(Ease::Linear);
    Advance(0.2);
    // Halfway from 10 to 35 is 22.5, so either rounding is accepted, as is a frame's difference;
    // the end value must be exact.
    EXPECT_NEAR(shown, 22, 1);
    Advance(0.3);
    EXPECT_EQ(shown, 35);
}

TEST_F(TweenTest, SequenceRunsItsPartsInOrder) {
    GameObject* go = GameObject::Create("A");
    std::vector<int> order;
    auto& seq = Tweens::NewSequence();
    // The parts take 0.2 s of moving, 0.1 s of waiting, a callback at 0.3 s and 0.2 s of scaling,
    // ending at 0.5 s. The checks at 0.25, 0.35 and 0.65 s each fall between or after these
    // points.
    seq.Append(Tweens::LocalMoveX(go->transform(), 1, 0.2f).OnComplete([&] { order.push_back(1); }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { order.push_back(2); })
        .Append(Tweens::Scale(go->transform(), 2.0f, 0.2f))
        .OnComplete([&] { order.push_back(3); });
    Advance(0.25);
    EXPECT_EQ(order, (std::vector<int>{1}));
    Advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Advance(0.3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
}

TEST_F(TweenTest, PunchReturnsToTheStartValue) {
    GameObject* go = GameObject::Create("A");
    float peak = 0;
    Tweens::PunchScale(go->transform(), {0.3f, 0.3f, 0}, 0.5f).OnUpdate([&] {
        // A punch ends where it began, so the end value alone would not show that it ran; the peak
        // proves the scale really rose.
        peak = std::max(peak, go->transform().localScale().x);
    });
    Advance(0.6);
    EXPECT_GT(peak, 1.2f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

// Each transform shortcut drives its own property from the value it finds when it starts
// (set here after the tween is made), and leaves the other axes alone.
TEST_F(TweenTest, TransformShortcutsMoveTheirOwnPropertyFromItsValueAtTheStart) {
    struct Case {
        const char* name;
        std::function<Tween&(Transform&)> make;
        std::function<void(Transform&)> setStart;  // from 1 (the other axis at 7)
        std::function<float(const Transform&)> read, other;  // other: an axis left at 7, if any
    };
    const std::vector<Case> cases = {
        {"Move", [](Transform& t) -> Tween& { return Tweens::Move(t, {5, 7, 0}, 1); },
         [](Transform& t) { t.SetPosition({1, 7, 0}); }, [](const Transform& t) { return t.position().x; },
         [](const Transform& t) { return t.position().y; }},
        {"LocalMove", [](Transform& t) -> Tween& { return Tweens::LocalMove(t, {5, 7, 0}, 1); },
         [](Transform& t) { t.SetLocalPosition({1, 7, 0}); }, [](const Transform& t) { return t.localPosition().x; },
         [](const Transform& t) { return t.localPosition().y; }},
        {"LocalMoveX", [](Transform& t) -> Tween& { return Tweens::LocalMoveX(t, 5, 1); },
         [](Transform& t) { t.SetLocalPosition({1, 7, 0}); }, [](const Transform& t) { return t.localPosition().x; },
         [](const Transform& t) { return t.localPosition().y; }},
        {"LocalMoveY", [](Transform& t) -> Tween& { return Tweens::LocalMoveY(t, 5, 1); },
         [](Transform& t) { t.SetLocalPosition({7, 1, 0}); }, [](const Transform& t) { return t.localPosition().y; },
         [](const Transform& t) { return t.localPosition().x; }},
        {"Scale", [](Transform& t) -> Tween& { return Tweens::Scale(t, 5, 1); },
         [](Transform& t) { t.SetLocalScale({1, 1, 1}); }, [](const Transform& t) { return t.localScale().y; }, nullptr},
        {"Rotate", [](Transform& t) -> Tween& { return Tweens::Rotate(t, 5, 1); },
         [](Transform& t) { t.SetLocalRotation(1); }, [](const Transform& t) { return t.localRotation(); }, nullptr},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        // The offset parent makes world and local positions differ: a world x of 5 is a local x of
        // 3, so a shortcut driving the wrong one misses its target.
        parent->transform().SetPosition({2, 0, 0});
        GameObject* go = GameObject::Create("A");
        go->transform().SetParent(&parent->transform(), false);
        Transform& t = go->transform();
        c.make(t).SetEase(Ease::Linear);
        // Set after the tween is made but before any frame. Had LocalMove taken its start at
        // creation, it would run from 0 and be near 2.5 halfway, not 3.
        c.setStart(t);
        // From 1 to 5, 31 frames give about 3.07, within the tolerance of 0.1.
        Frames(31);
        EXPECT_NEAR(c.read(t), 3, 0.1) << c.name << " halfway";
        if (c.other) {
            EXPECT_NEAR(c.other(t), 7, 1e-4) << c.name;
        }
        Frames(40);
        EXPECT_FLOAT_EQ(c.read(t), 5) << c.name << " at the end";
        if (c.other) {
            EXPECT_NEAR(c.other(t), 7, 1e-4) << c.name;
        }
        // Takes the child along with it, and the frame that follows lets the removal finish before
        // the next case.
        Destroy(parent);
        Frames(1);
    }
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    // Unset is included because it too must give a usable curve from 0 to 1.
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutBounce, Ease::InBack, Ease::OutQuad, Ease::Unset}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "in back dips below the start";
    EXPECT_NEAR(Evaluate(Ease::InFlash, 1), 0, 1e-5) << "a flash comes back";
    EXPECT_GT(Evaluate(Ease::InFlash, 0.6f), 0.5f);
}

namespace {
// Counts the hooks, to tell an object being created once from it being handed out many times.
struct PoolProbe : Component {
    int spawned = 0, despawned = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
};
}  // namespace

TEST_F(TweenTest, PoolRoundTripReusesTheObjectAndRunsItsHooks) {
    Template t("Probe", [](GameObject& root) {
        root.AddComponent<PoolProbe>();
        root.transform().SetLocalScale({0.5f, 0.5f, 1});
    });
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = Pool::Spawn(t, &parent->transform());
    auto* probe = a->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->spawned, 1);
    // Changes the scale as a user of the object might, so that the check after the second spawn
    // can show it being reset.
    a->transform().SetLocalScale({-0.5f, 0.5f, 1});
    Pool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(probe->despawned, 1);
    GameObject* b = Pool::Spawn(t, &parent->transform());
    // The same address means the despawned object was reused; its Awake count therefore stays at 1
    // while the spawn count goes to 2.
    EXPECT_EQ(a, b);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->spawned, 2);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.5f) << "the template's scale comes back";
    EXPECT_EQ(b->transform().parent(), &parent->transform());
}

// Tweens reuse the memory and life tokens of ended ones: a Ref to an ended tween must stay null
// however many tweens start after it, and the memory reuse must not mix up callbacks.
TEST_F(TweenTest, ARefToAnEndedTweenStaysNullWhileNewTweensReuseItsPlace) {
    GameObject* go = GameObject::Create("A");
    // The duration of 0.01 s is shorter than one frame, so three frames are enough to end the
    // tween.
    Ref<Tween> ended(&Tweens::Move(go->transform(), {1, 0, 0}, 0.01f));
    Frames(3);
    ASSERT_FALSE(ended);
    std::vector<Ref<Tween>> later;
    std::vector<int> calls(64, 0);
    for (int round = 0; round < 3; ++round) {
        later.clear();
        for (int i = 0; i < 64; ++i) {
            // A capture larger than a callback's inline room goes to the heap and still runs.
            std::array<int, 32> big{};
            big[31] = i;
            // The index is copied into the callback because the loop variable is gone by the time
            // it runs; the counters are shared by reference and outlive the frames below.
            later.emplace_back(&Tweens::DelayedCall(go, 0.01f, [&calls, i] { ++calls[static_cast<size_t>(i)]; }));
            Tweens::Move(go->transform(), {2, 0, 0}, 0.01f).OnComplete([&calls, big] { ++calls[static_cast<size_t>(big[31])]; });
        }
        for (const auto& r : later) EXPECT_TRUE(r);
        // Checked while 128 new tweens are alive, when a reused life token would make the old
        // reference look valid again.
        EXPECT_FALSE(ended) << "round " << round;
        Frames(3);
        for (const auto& r : later) EXPECT_FALSE(r);
    }
    // Each index gets one delayed call and one completed move in each of three rounds, which makes
    // 6. Any other count means a callback was lost, repeated or swapped.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(calls[static_cast<size_t>(i)], 6) << "callback " << i;
}
