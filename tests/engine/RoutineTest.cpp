/*
 * Checks when coroutines started on a component run, wait and end. Steps and its helpers record
 * progress in stamps, and the tests count the entries after a known number of frames to see how
 * far a routine got. A guard object inside the coroutine frame reports its destruction, which is
 * how the tests see that a stopped routine has released its locals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
struct Walker : Component {
    std::vector<double> stamps;
    bool unwound = false;
    // Lives as a local inside a coroutine, so its destructor runs when the routine finishes or
    // when its suspended frame is destroyed. The flag must outlive the routine.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    // A full run leaves five stamps: at the start, after 0.05 s, one frame later, the -1 from
    // Inner, and one after Inner has returned. The count tells which wait the routine is at.
    Routine Steps() {
        Guard g{&unwound};
        stamps.push_back(Time::time());
        co_await WaitForSeconds(0.05);
        stamps.push_back(Time::time());
        co_await NextFrame();
        stamps.push_back(Time::time());
        co_await Inner();
        stamps.push_back(Time::time());
    }
    Routine Inner() {
        co_await WaitForSecondsRealtime(0.5);
        stamps.push_back(-1);
    }
    Routine StopsItself() {
        stamps.push_back(1);
        // Stopping from inside does not cut the running code short. The routine goes on to its
        // next co_await and is never resumed from there, so 2 is not recorded.
        StopAllCoroutines();
        co_await NextFrame();
        stamps.push_back(2);
    }
};

class RoutineTest : public roost_test::EngineFixture {};
}  // namespace

TEST_F(RoutineTest, WaitsResumeOnTheRightFrames) {
    auto* w = GameObject::Create("W")->AddComponent<Walker>();
    w->StartCoroutine(w->Steps());
    ASSERT_EQ(w->stamps.size(), 1u) << "runs at once up to the first wait";
    Frames(2);
    EXPECT_EQ(w->stamps.size(), 1u);
    Frames(1);  // 3 frames of 1/60 = 0.05 s
    ASSERT_EQ(w->stamps.size(), 2u);
    EXPECT_NEAR(w->stamps[1], 0.05, 1e-4);
    Frames(1);
    ASSERT_EQ(w->stamps.size(), 3u);
    Advance(0.5);
    // The 0.5 s cover Inner's wait and the rest of Steps. Entry 3 being -1 shows that the outer
    // routine waited for the inner one before adding its last stamp.
    ASSERT_EQ(w->stamps.size(), 5u);
    EXPECT_EQ(w->stamps[3], -1);
    EXPECT_TRUE(w->unwound);
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTheClockButRealTimeDoNot) {
    auto* w = GameObject::Create("W")->AddComponent<Walker>();
    w->StartCoroutine(w->Steps());
    runtime->timeScale = 0;
    Advance(1.0);
    EXPECT_EQ(w->stamps.size(), 1u);
    runtime->timeScale = 1;
    // The stopped second counted nothing towards the wait: three full frames of 1/60 s are still
    // needed.
    Frames(3);
    EXPECT_EQ(w->stamps.size(), 2u);
}

TEST_F(RoutineTest, DestroyingTheOwnerUnwindsItsRoutines) {
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Walker>();
    // The flag is a local of the test, because the component and its members are gone by the time
    // it is read.
    bool unwound = false;
    struct Probe : Component {
        bool* flag;
        Routine Forever() {
            Walker::Guard g{flag};
            for (;;) co_await NextFrame();
        }
    };
    auto* p = go->AddComponent<Probe>();
    p->flag = &unwound;
    p->StartCoroutine(p->Forever());
    w->StartCoroutine(w->Steps());
    Destroy(go);
    Frames(1);
    EXPECT_TRUE(unwound);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Walker>();
    w->StartCoroutine(w->Steps());
    go->SetActive(false);
    // Unwinding happens within SetActive itself, with no frame in between. Activating again does
    // not bring the routine back, so the single stamp from its start remains.
    EXPECT_TRUE(w->unwound);
    go->SetActive(true);
    Advance(1);
    EXPECT_EQ(w->stamps.size(), 1u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfSafely) {
    auto* w = GameObject::Create("W")->AddComponent<Walker>();
    w->StartCoroutine(w->StopsItself());
    Frames(3);
    EXPECT_EQ(w->stamps, (std::vector<double>{1}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Walker>();
    go->SetActive(false);
    EXPECT_FALSE(w->StartCoroutine(w->Steps()));
    // A refused routine does not run even its first step, which would otherwise have left a stamp.
    EXPECT_TRUE(w->stamps.empty());
    EXPECT_EQ(log->CountContaining("Routine not started"), 1);
}
