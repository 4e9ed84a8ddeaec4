/*
 * Pins down when the engine calls component hooks and when objects wake, die and move between
 * parents. Recorder components append "tag:hook" to the shared list g_hooks, and the tests compare
 * that list with the expected order. Creating, activating and adding components act at once, while
 * Destroy waits for the end of the frame, so the points where a test steps frames or clears the
 * list are part of what it checks. Later tests cover scene loading, Ref, and the transform tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_hooks;

// The anonymous namespace keeps this class apart from the different Recorder in LifetimeTest.cpp.
class Recorder : public Component {
public:
    // On an active object AddComponent runs Awake and OnEnable before the caller can set the tag,
    // so those two record "r". Inside a template or scene builder the hooks wait, and the new tag
    // is already in place.
    std::string tag = "r";
    void Awake() override { g_hooks.push_back(tag + ":Awake"); }
    void OnEnable() override { g_hooks.push_back(tag + ":OnEnable"); }
    void Start() override { g_hooks.push_back(tag + ":Start"); }
    void Update() override { g_hooks.push_back(tag + ":Update"); }
    void OnDisable() override { g_hooks.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_hooks.push_back(tag + ":OnDestroy"); }
};

class LifecycleTest : public roost_test::EngineFixture {
protected:
    // The list is global and outlives a test, so each new fixture empties it.
    LifecycleTest() { g_hooks.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, HookOrderIsTheContract) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Frames(2);
    // The first frame gives Start and then Update, the second just Update.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));
    g_hooks.clear();
    Destroy(go);
    EXPECT_TRUE(g_hooks.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // The doomed object still gets its Update in the frame that destroys it; OnDisable and
    // OnDestroy follow at the end of that frame.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"r:Update", "r:OnDisable", "r:OnDestroy"}));
}

namespace {
// Only a LateUpdate; and one with neither, between the others.
class LateRecorder : public Component {
public:
    std::string tag = "l";
    void LateUpdate() override { g_hooks.push_back(tag + ":Late"); }
};
class Quiet : public Component {};
}  // namespace

// The frame skips components that keep the default Update or LateUpdate; the others keep
// their registration order, frame after frame, when quiet ones and a destroyed one leave.
TEST_F(LifecycleTest, UpdatesRunInRegistrationOrderAroundQuietComponents) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Quiet>();
    go->AddComponent<Recorder>()->tag = "a";
    go->AddComponent<LateRecorder>()->tag = "b";
    go->AddComponent<Quiet>();
    Recorder* doomed = go->AddComponent<Recorder>();
    doomed->tag = "c";
    go->AddComponent<Recorder>()->tag = "d";
    // Lets the Start calls pass, so that the list cleared next holds nothing but per-frame hooks
    // afterwards.
    Frames(2);
    g_hooks.clear();
    Frames(1);
    // "b" was added before "c" and "d" but comes last: every LateUpdate waits until the Updates of
    // the frame are done.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a:Update", "c:Update", "d:Update", "b:Late"}));
    Destroy(doomed);
    // "c" leaves at the end of this frame and its last hooks land in the list, which is why the
    // clear comes after it.
    Frames(1);
    g_hooks.clear();
    go->AddComponent<LateRecorder>()->tag = "e";
    Frames(2);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a:Update", "d:Update", "b:Late", "e:Late", "a:Update", "d:Update",
                                                 "b:Late", "e:Late"}))
        << "a component added later runs from its first frame, behind the others";
    // A disabled component is skipped, not forgotten.
    GameObject* other = GameObject::Create("B");
    auto* paused = other->AddComponent<Recorder>();
    paused->tag = "p";
    Frames(1);
    paused->SetEnabled(false);
    Frames(2);
    g_hooks.clear();
    paused->SetEnabled(true);
    Frames(1);
    // Counts one entry because the list also holds p:OnEnable and the hooks of the first object.
    // Two would mean that enabling had registered the component a second time.
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "p:Update"), 1);
}

TEST_F(LifecycleTest, TemplateRunsEveryAwakeAfterTheWholeTreeExists) {
    // Hooks are held back until the builder returns, so the markers pushed here come first and an
    // Awake can already find the children.
    Template t("Tree", [](GameObject& root) {
        auto* a = root.AddComponent<Recorder>();
        a->tag = "root";
        g_hooks.push_back("built-root");
        GameObject* child = GameObject::Create("Child", &root.transform());
        child->AddComponent<Recorder>()->tag = "child";
        g_hooks.push_back("built-child");
    });
    t.Instantiate();
    // Each component gets Awake and OnEnable as a pair, the root's before the child's.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"built-root", "built-child", "root:Awake", "root:OnEnable",
                                                 "child:Awake", "child:OnEnable"}));
}

TEST_F(LifecycleTest, SceneRunsAllAwakesBeforeAnyStart) {
    SceneManager::Register("Two", [](Scene&) {
        GameObject::Create("A")->AddComponent<Recorder>()->tag = "a";
        GameObject::Create("B")->AddComponent<Recorder>()->tag = "b";
    });
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    // No frame is stepped here: LoadScene itself runs the Start calls, after all objects of the
    // scene are awake, and no Update yet.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child is active itself, but its inactive parent holds back the hooks of any component
    // added to it.
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(g_hooks.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_hooks.back(), "r:OnDisable");
    Frames(1);
    // The object was switched off before a frame ran, so Start never had its turn.
    EXPECT_EQ(g_hooks.back(), "r:OnDisable") << "no Start or Update while inactive";
}

TEST_F(LifecycleTest, RefReadsNullAfterDestruction) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> objRef(go);
    Ref<Recorder> compRef(rec);
    Destroy(go);
    EXPECT_TRUE(objRef) << "still alive until the frame ends";
    Frames(1);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(compRef == nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTwiceOrWithItsChildIsHarmless) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>();
    Destroy(child);
    Destroy(parent);
    Destroy(parent);
    Frames(1);
    // The child is reached by its own Destroy and through its parent, which is queued twice;
    // OnDestroy must still run once.
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "r:OnDestroy"), 1);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneChange) {
    SceneManager::Register("Empty", [](Scene&) {});
    GameObject* keep = GameObject::Create("Keep");
    keep->AddComponent<Recorder>();
    SceneManager::DontDestroyOnLoad(keep);
    GameObject* lose = GameObject::Create("Lose");
    Ref<GameObject> keepRef(keep), loseRef(lose);
    SceneManager::LoadScene("Empty");
    EXPECT_TRUE(keepRef);
    // LoadScene removes the old scene's objects before it returns, without a frame step.
    EXPECT_FALSE(loseRef);
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::Register("Later", [](Scene&) { GameObject::Create("Built"); });
    auto op = SceneManager::LoadSceneAsync("Later");
    // Set before the first frame, or the load could activate the scene during the ten frames
    // below.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // At 0.9 the scene's builder has not run; it runs in the first frame after activation is
    // allowed.
    EXPECT_EQ(FindGameObject("Built"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(FindGameObject("Built"), nullptr);
}

TEST_F(LifecycleTest, TransformWorldAndLocalAgreeUnderMirroredParents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({2, 1, 0});
    parent->transform().SetLocalScale({-1, 1, 1});
    GameObject* child = GameObject::Create("C");
    child->transform().SetPosition({3, 3, 0});
    // With true the world position is kept and the local one derived from it: x = (3 - 2) / -1 =
    // -1 and y = (3 - 1) / 1 = 2.
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(NearlyEqual(child->transform().position(), {3, 3, 0}));
    EXPECT_TRUE(NearlyEqual(child->transform().localPosition(), {-1, 2, 0}));
    EXPECT_FLOAT_EQ(child->transform().localScale().x, -1) << "world scale kept: mirrored parent cancels";
    // With false the local values are kept, so without a parent (-1, 2, 0) becomes the world
    // position.
    child->transform().SetParent(nullptr, false);
    EXPECT_TRUE(NearlyEqual(child->transform().position(), {-1, 2, 0}));
}

TEST_F(LifecycleTest, SiblingOrderCanBeRearranged) {
    GameObject* p = GameObject::Create("P");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &p->transform());
    // Moves "c" from index 2 to 0 and shifts the others back: a, b, c becomes c, a, b.
    p->transform().GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0)->gameObject().name(), "c");
    EXPECT_EQ(p->transform().GetChild(1)->gameObject().name(), "a");
    EXPECT_EQ(p->transform().Find("b")->GetSiblingIndex(), 2);
}
