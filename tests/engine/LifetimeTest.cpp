// Lifetimes written in the types: pooled objects live one life per spawn, listeners and
// delayed calls die with what they belong to, destruction runs parent first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Template.h"
#include "engine/core/Tween.h"
#include "engine/ui/Event.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Part : public Component {};

// Links to its own part in Awake, as the board's pieces do.
class Piece : public Component {
public:
    Ref<Part> part;
    // Works although the builder adds Piece before the Part exists, because Awake waits until the
    // whole tree is built.
    void Awake() override { part = gameObject().GetComponentInChildren<Part>(true); }
};

class LifetimeTest : public roost_test::EngineFixture {
protected:
    Template piece{"Piece", [](GameObject& root) {
                       root.AddComponent<Piece>();
                       GameObject::Create("Part", &root.transform())->AddComponent<Part>();
                   }};
};

TEST_F(LifetimeTest, ARefToADespawnedPooledObjectReadsNullAfterRespawn) {
    Piece* first = Pool::Spawn<Piece>(piece);
    ASSERT_TRUE(first);
    Ref<Piece> old(first);
    // Refs to the component, the object and a child are all taken in the first spawn, and all
    // three must end with it.
    Ref<GameObject> oldObject(&first->gameObject());
    Ref<Part> oldChild(first->part.get());
    Pool::Despawn(&first->gameObject());
    EXPECT_FALSE(old) << "despawned: this spawn is over";

    Piece* second = Pool::Spawn<Piece>(piece);
    // Same address again, so a plain pointer could not tell the two spawns apart. If the pool made
    // a new object, the checks below would prove nothing.
    ASSERT_EQ(second, first) << "the pool reuses the object";
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldChild);
    EXPECT_TRUE(Ref<Piece>(second)) << "a Ref taken in this spawn reads it";
    // The object's links to its own parts, taken while it was built, last its whole life.
    EXPECT_TRUE(second->part);

    // Tweens aimed at the old spawn die unrun with it.
    Pool::Despawn(&second->gameObject());
    Piece* third = Pool::Spawn<Piece>(piece);
    int calls = 0;
    // Due after 0.1 seconds, but its target is despawned and spawned again first. Advance(0.5)
    // goes well past that time, so a call that only looked at the address would run.
    Tweens::DelayedCall(third, 0.1f, [&] { ++calls; });
    Pool::Despawn(&third->gameObject());
    ASSERT_EQ(Pool::Spawn<Piece>(piece), third);
    Advance(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(LifetimeTest, LiveRefsToOneObjectAreEqualWhicheverLifeTheyHold) {
    Piece* p = Pool::Spawn<Piece>(piece);
    Part* part = p->part.get();
    // The link was taken while the object was built and the Ref during a spawn, so they hold
    // different lives; equality goes by the object as long as both are live.
    EXPECT_TRUE(p->part == Ref<Part>(part)) << "a build-time link and a spawn's Ref name one object";
    Pool::Despawn(&p->gameObject());
    Ref<Part> spawnRef(Pool::Spawn<Piece>(piece)->part.get());
    EXPECT_TRUE(spawnRef == p->part);
}

class Listener : public Component {
public:
    int heard = 0;
};

TEST_F(LifetimeTest, AListenerDestroyedBeforeItsEventFiresIsNotCalled) {
    ui::Event<int> event;
    GameObject* go = GameObject::Create("Listener");
    auto* listener = go->AddComponent<Listener>();
    // Counted in a local because the listener, and its heard field with it, is gone by the second
    // Invoke.
    int calls = 0;
    // The listener passed first is the owner: its destruction ends the subscription, which keeps
    // the captured pointer from being used after that.
    event.AddListener(*listener, [listener, &calls](int n) {
        ++calls;
        listener->heard += n;
    });
    event.Invoke(2);
    EXPECT_EQ(listener->heard, 2);

    Destroy(go);
    // Destroy takes effect at the end of a frame, so without this step the listener would still be
    // alive for the next Invoke.
    Frames(1);
    event.Invoke(5);
    EXPECT_EQ(calls, 1);
    // The dead listener's entry is no longer counted after the Invoke.
    EXPECT_EQ(event.listenerCount(), 0);
}

TEST_F(LifetimeTest, AListenerDestroyedByAnEarlierOneInTheSameInvokeIsSkipped) {
    ui::Event<> event;
    GameObject* go = GameObject::Create("Listener");
    auto* late = go->AddComponent<Listener>();
    GameObject* killer = GameObject::Create("Killer");
    int lateCalls = 0;
    // DestroyImmediate takes effect inside the running Invoke, where Destroy would leave the
    // second listener alive until the frame ends.
    event.AddListener(*killer, [go] { Runtime::Get().DestroyImmediate(go); });
    event.AddListener(*late, [late, &lateCalls] {
        ++lateCalls;
        ++late->heard;
    });
    event.Invoke();
    EXPECT_EQ(lateCalls, 0);
    // The one left belongs to the killer, which is still alive.
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST_F(LifetimeTest, AConnectionListensUntilDropped) {
    ui::Event<> event;
    int calls = 0;
    {
        ui::Connection c = event.Connect([&] { ++calls; });
        event.Invoke();
        // Moving hands the subscription over, so it now ends with "moved". The second Invoke still
        // counts, once.
        ui::Connection moved = std::move(c);
        event.Invoke();
        EXPECT_TRUE(moved.connected());
    }
    // The Connection went out of scope above, so this third Invoke reaches nobody and calls stays
    // at 2.
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.listenerCount(), 0);
    // Outliving its event is harmless.
    ui::Connection survivor;
    {
        ui::Event<> shortLived;
        survivor = shortLived.Connect([] {});
    }
    // The event is already destroyed; Disconnect must cope with that.
    survivor.Disconnect();
}

TEST_F(LifetimeTest, ADelayedCallDiesUnrunWithItsTarget) {
    GameObject* go = GameObject::Create("Target");
    int calls = 0;
    Tweens::DelayedCall(go, 0.2f, [&] { ++calls; });
    // Without a target the call depends on no object and still runs.
    Tweens::DelayedCall(nullptr, 0.2f, [&] { calls += 10; });
    Destroy(go);
    Advance(0.5);
    // Adding 10 tells the two calls apart: 11 would mean that the destroyed target's call ran as
    // well.
    EXPECT_EQ(calls, 10);
}

std::vector<std::string> g_order;

class Recorder : public Component {
public:
    std::string tag;
    void OnDisable() override { g_order.push_back(tag + ":OnDisable"); }
    void OnDestroy() override {
        g_order.push_back(tag + ":OnDestroy");
        // A parent's OnDestroy still finds its children whole.
        if (tag == "parent") g_order.push_back(transform().childCount() == 2 ? "children-present" : "children-gone");
    }
};

TEST_F(LifetimeTest, DestructionRunsParentFirstThenChildrenInSiblingOrderDepthFirst) {
    // The fixture does not empty this global list, so the test does.
    g_order.clear();
    GameObject* parent = GameObject::Create("P");
    auto add = [](GameObject& go, const char* tag) { go.AddComponent<Recorder>()->tag = tag; };
    add(*parent, "parent");
    add(*parent, "parent2");
    GameObject* a = GameObject::Create("A", &parent->transform());
    add(*a, "a");
    add(*GameObject::Create("A1", &a->transform()), "a1");
    add(*GameObject::Create("B", &parent->transform()), "b");
    Destroy(parent);
    Frames(1);
    // Each component finishes its OnDisable and OnDestroy before the next one starts. "a1" comes
    // before "b" because A's subtree is completed before its sibling.
    EXPECT_EQ(g_order, (std::vector<std::string>{"parent:OnDisable", "parent:OnDestroy", "children-present", "parent2:OnDisable",
                                                 "parent2:OnDestroy", "a:OnDisable", "a:OnDestroy", "a1:OnDisable", "a1:OnDestroy",
                                                 "b:OnDisable", "b:OnDestroy"}));
}

}  // namespace

// A pointer kept past the despawn that wakes or moves the object breaks the pool's promise of
// one owner per spawn; the next spawn says so instead of handing the object out twice.
TEST_F(LifetimeTest, APooledObjectUsedAfterItsDespawnStopsTheNextSpawn) {
    // Without the checks the misused spawn would not abort, and the death test would fail.
    if (!kAssertsOn) GTEST_SKIP() << "invariants are not checked in this build";
    // This style runs the test binary again for the child process instead of going on from a bare
    // fork, which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Misuse {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*use)(GameObject& kept);
    };
    const Misuse misuses[] = {
        {"woken", [](GameObject& kept) { kept.SetActive(true); }},
        {"moved out of the pool", [](GameObject& kept) { kept.transform().SetParent(nullptr, false); }},
    };
    for (const auto& m : misuses) {
        SCOPED_TRACE(m.name);
        // The statement runs in a child process, so the misuse never touches this process's pool
        // and each case starts from the same state. The pattern pins file and message but leaves
        // the line number open.
        EXPECT_DEATH(
            {
                GameObject* kept = Pool::Spawn(piece);
                Pool::Despawn(kept);
                m.use(*kept);
                (void)Pool::Spawn(piece);
            },
            "Pool.cpp:[0-9]+: invariant failed: .*\\(a pooled object was used after it went back to its pool\\)");
    }
    // Used as the pool means it: despawned, then spawned again.
    GameObject* kept = Pool::Spawn(piece);
    Pool::Despawn(kept);
    // Getting the same object back shows that proper use passes the check and still recycles.
    EXPECT_EQ(Pool::Spawn(piece), kept);
}
