/*
 * Turns one tutorial entry into a tree of scene objects: a root carrying Tutorial and one child
 * per task. BuildTutorial first runs CheckNames over every task, and only then does AddTask create
 * the components, so the later lookups rely on those checks. Conditions and actions become
 * closures that hold Refs and read the board or scene when they run. Branch indexes are not
 * checked at build time; they are resolved during the run, where a missing branch abandons the
 * tutorial.
 */
#include "tutorial/TutorialBuild.h"

#include <fmt/format.h>

#include "board/Branch.h"
#include "board/GameController.h"
#include "core/BaseController.h"
#include "core/IMainController.h"
#include "core/IPopups.h"
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/HandPointHint.h"
#include "tutorial/Tasks/TutorialClickOnBranch.h"
#include "tutorial/Tasks/TutorialClickTask.h"
#include "tutorial/Tasks/TutorialDisableComponent.h"
#include "tutorial/Tasks/TutorialDisableTask.h"
#include "tutorial/Tasks/TutorialEnableComponent.h"
#include "tutorial/Tasks/TutorialEnableTask.h"
#include "tutorial/Tasks/TutorialMoveHandToBranch.h"
#include "tutorial/Tasks/TutorialRunMonoBehaviorAction.h"
#include "tutorial/Tasks/TutorialToggleClickOnBranch.h"
#include "tutorial/Tasks/TutorialWait.h"
#include "tutorial/Tasks/TutorialWaitUtil.h"

namespace Tutorial {

namespace {

using engine::GameObject;
using engine::Json;
using engine::Ref;

GameObject* Find(const std::string& name) { return engine::FindGameObject(name, true); }

// Returns null both for an unknown kind and for an object without that component. CheckNames and
// AddTask share it, so a kind added here is accepted and wired in one step.
engine::Component* FindComponent(GameObject& go, const std::string& kind) {
    if (kind == "Button") return go.GetComponent<engine::ui::Button>();
    if (kind == "Image") return go.GetComponent<engine::ui::Image>();
    if (kind == "Text") return go.GetComponent<engine::ui::Text>();
    return nullptr;
}

std::string Missing(const std::string& name) { return fmt::format("no object named '{}'", name); }

// The first object name of the task that the scene cannot give, or empty.
std::string CheckNames(const Json& f) {
    if (auto it = f.find("button"); it != f.end()) {
        auto* go = Find(it->get<std::string>());
        if (!go) return Missing(it->get<std::string>());
        if (!go->GetComponent<engine::ui::Button>()) return fmt::format("'{}' is not a button", go->name());
    }
    if (auto it = f.find("object"); it != f.end()) {
        auto* go = Find(it->get<std::string>());
        if (!go) return Missing(it->get<std::string>());
        // A task with no component field gets an empty kind, which matches nothing and is reported
        // as a missing component.
        const std::string kind = f.value("component", std::string());
        if (!FindComponent(*go, kind)) return fmt::format("'{}' has no component '{}'", go->name(), kind);
    }
    if (auto it = f.find("objects"); it != f.end())
        for (const auto& name : *it)
            if (!Find(name.get<std::string>())) return Missing(name.get<std::string>());
    if (auto it = f.find("action"); it != f.end()) {
        const std::string name = (*it)["name"].get<std::string>();
        // These actions use fixed objects that the task's fields do not name, so the action name
        // decides what must exist.
        if (name == "ShowCaption" || name == "HideCaption") {
            auto* go = Find(CAPTION_OBJECT);
            if (!go || !go->GetComponentInChildren<engine::ui::Text>(true)) return Missing(CAPTION_OBJECT);
        }
        if (name == "ShowHint" || name == "HideHint") {
            auto* go = Find(HINT_OBJECT);
            if (!go || !go->GetComponent<HandPointHint>()) return Missing(HINT_OBJECT);
        }
        if (auto at = it->find("at"); at != it->end() && !Find(at->get<std::string>()))
            return Missing(at->get<std::string>());
    }
    return {};
}

// Stores only the index and the board. The branch is looked up on each Invoke, so nothing here
// depends on which level is on the board now.
GetBranch BranchRef(const Json& f, const char* member, const TutorialBuildContext& context) {
    return GetBranch{f[member].get<int>(), context.game};
}

// The offset anchor of a task: a child at the written offset and rotation, or none.
GameObject* MakeAnchor(GameObject& task, const Json& f) {
    // Null makes the click task add no offset and leave the hand's rotation alone; an anchor made
    // for an offset alone gives it rotation 0.
    if (!f.contains("offset") && !f.contains("rotation")) return nullptr;
    GameObject* anchor = GameObject::Create("Offset", &task.transform());
    if (auto it = f.find("offset"); it != f.end())
        anchor->transform().SetLocalPosition({(*it)[0].get<float>(), (*it)[1].get<float>(), 0});
    anchor->transform().SetLocalRotation(f.value("rotation", 0.0f));
    return anchor;
}

// A branch for a condition: a missing one abandons the tutorial, as a task's would.
Puzzle::Branch* ConditionBranch(const GetBranch& ref, const Ref<Tutorial>& tutorial) {
    if (auto* branch = ref.Invoke()) return branch;
    if (auto* t = tutorial.get())
        t->Abandon(fmt::format("a condition names branch {}, but the board has {} branch(es)", ref.index,
                               ref.game ? ref.game->BranchCount() : 0));
    return nullptr;
}

// Reads the JSON once and returns a test that TutorialWaitUtil polls. Names are matched from the
// top and the last return takes whatever is left, so a new condition needs its own branch above it
// or it will act as NoBirdInFlight.
std::function<bool()> MakeCondition(const Json& c, const TutorialBuildContext& context, const Ref<Tutorial>& tutorial) {
    const std::string name = c["name"].get<std::string>();
    Ref<Puzzle::GameController> game = context.game;
    if (name == "BranchSelected" || name == "BranchSolved" || name == "BranchEmpty") {
        const GetBranch ref = BranchRef(c, "branch", context);
        return [name, ref, tutorial]() -> bool {
            auto* branch = ConditionBranch(ref, tutorial);
            // The run has just been abandoned; false keeps the polling task from completing on top
            // of that.
            if (!branch) return false;
            if (name == "BranchSelected") return ref.game->SelectedBranch() == branch;
            if (name == "BranchSolved") return branch->IsSolve() || branch->IsReleasing();
            return branch->IsEmpty();
        };
    }
    if (name == "NothingSelected") return [game] { return game && !game->SelectedBranch(); };
    if (name == "LevelWon") return [game] { return game && !game->IsPlaying(); };
    if (name == "NoPopupOpen")
        return [] {
            auto* main = BaseController::MainController();
            auto* popups = main ? main->Popups() : nullptr;
            // With no popup system there is nothing to wait for, so the condition holds rather
            // than stalling the step.
            if (!popups) return true;
            // Relies on PopupKind running from 0 without gaps up to ChallengeMode; a kind placed
            // after it is not asked about until this bound moves.
            for (int k = 0; k <= static_cast<int>(PopupKind::ChallengeMode); ++k)
                if (popups->IsShowing(static_cast<PopupKind>(k))) return false;
            return true;
        };
    if (name == "MovesMade") {
        const int count = c["count"].get<int>();
        // With count 2 this fails at a history of 1 and holds at 2 or more, so two moves made
        // between polls cannot overshoot it.
        return [game, count] { return game && game->HistoryCount() >= count; };
    }
    // NoBirdInFlight: every bird has landed, and every move's birds have settled.
    // BoardSettled: that, and every unsolved branch takes taps again (the level's fly-in is over;
    // what the tutorial holds counts as taking them).
    const bool settled = name == "BoardSettled";
    return [game, settled] {
        if (!game) return false;
        // Flights are tested first, then every branch: one that cannot act yet fails both
        // conditions, while the tap test applies to BoardSettled alone and excuses solved
        // branches.
        if (game->PendingFlights() > 0) return false;
        for (int i = 0; i < game->BranchCount(); ++i) {
            auto* b = game->GetBranch(i);
            if (b && !b->CanAction()) return false;
            if (settled && b && !game->TakesTaps(b) && !b->IsSolve()) return false;
        }
        return true;
    };
}

// Captions stand clear of the branch columns: at the top under the bar and the gem balance, or
// at the bottom above the aid buttons.
void PlaceCaption(engine::ui::RectTransform& rect, const std::string& place) {
    // Anchor and pivot sit on the same edge, so the offset is the gap between that edge of the
    // parent and the caption, whatever the caption's height: 580 units up from the bottom, or 320
    // down from the top. A place other than bottom counts as top.
    if (place == "bottom") {
        rect.SetAnchor({0.5f, 0});
        rect.pivot = {0.5f, 0};
        rect.SetAnchoredPosition({0, 580});
    } else {
        rect.SetAnchor({0.5f, 1});
        rect.pivot = {0.5f, 1};
        rect.SetAnchoredPosition({0, -320});
    }
}

std::function<void()> MakeAction(const Json& a, const Ref<Tutorial>& tutorial) {
    const std::string name = a["name"].get<std::string>();
    if (name == "ShowCaption" || name == "HideCaption") {
        Ref<GameObject> caption = Find(CAPTION_OBJECT);
        if (name == "HideCaption")
            return [caption] {
                if (auto* go = caption.get()) go->SetActive(false);
            };
        // Copied out of the JSON now, so the action does not need the entry when it runs later.
        const std::string text = a["text"].get<std::string>();
        const std::string place = a.value("place", std::string("top"));
        return [caption, text, place, tutorial] {
            auto* go = caption.get();
            if (!go) return;
            // Text and place are set before the caption is activated, so it does not appear with
            // the previous caption's wording.
            if (auto* label = go->GetComponentInChildren<engine::ui::Text>(true)) label->text = text;
            if (auto* rect = go->GetComponent<engine::ui::RectTransform>()) PlaceCaption(*rect, place);
            go->SetActive(true);
            // Lets the caption outlive the last task: it stays until End runs the restores.
            // Showing twice registers two, and the second hide changes nothing.
            if (auto* t = tutorial.get())
                t->AddRestore([caption] {
                    if (auto* back = caption.get()) back->SetActive(false);
                });
        };
    }
    // Names other than the two caption ones arrive here. The lookup is used directly because
    // CheckNames has confirmed the object and its HandPointHint for ShowHint and HideHint.
    Ref<HandPointHint> hint = Find(HINT_OBJECT)->GetComponent<HandPointHint>();
    if (name == "HideHint")
        return [hint] {
            if (auto* h = hint.get()) h->Hide();
        };
    Ref<GameObject> at = Find(a["at"].get<std::string>());
    engine::Vec3 offset{};
    if (auto it = a.find("offset"); it != a.end()) offset = {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
    return [hint, at, offset, tutorial] {
        auto* h = hint.get();
        auto* target = at.get();
        if (!h || !target) return;
        auto* canvas = target->GetComponentInParent<engine::ui::Canvas>();
        // The offset is in canvas units and the position in pixels: (0, 100) at scale 1.5 becomes
        // (0, 150).
        const float scale = canvas ? canvas->scaleFactor() : 1;
        h->Show();  // first: showing lays the hint out, which would move a point set before
        h->transform().SetPosition(target->transform().position() + offset * scale);
        if (auto* t = tutorial.get())
            t->AddRestore([hint] {
                if (auto* back = hint.get()) back->Hide();
            });
    };
}

std::vector<Ref<GameObject>> Objects(const Json& names) {
    std::vector<Ref<GameObject>> out;
    for (const auto& n : names) out.emplace_back(Find(n.get<std::string>()));
    return out;
}

// Fills in only what the entry configures; hand, owner and the callbacks are set later by
// Tutorial::Setup. A kind not listed adds no component, so its object stays in the tree without
// being a step of the run.
void AddTask(const TaskEntry& entry, GameObject& go, const TutorialBuildContext& context, const Ref<Tutorial>& tutorial) {
    const Json& f = entry.fields;
    const std::string& kind = entry.kind;
    if (kind == "TutorialClickOnBranch") {
        auto* t = go.AddComponent<Tasks::TutorialClickOnBranch>();
        t->getBranch = BranchRef(f, "branch", context);
        t->rotatingAndOffset = MakeAnchor(go, f);
        t->exclusive = f.value("only", false);
    } else if (kind == "TutorialClickTask") {
        auto* t = go.AddComponent<Tasks::TutorialClickTask>();
        t->button = Find(f["button"].get<std::string>())->GetComponent<engine::ui::Button>();
        t->rotatingAndOffset = MakeAnchor(go, f);
    } else if (kind == "TutorialDisableComponent" || kind == "TutorialEnableComponent") {
        engine::Component* c = FindComponent(*Find(f["object"].get<std::string>()), f["component"].get<std::string>());
        if (kind == "TutorialDisableComponent") go.AddComponent<Tasks::TutorialDisableComponent>()->component = c;
        else go.AddComponent<Tasks::TutorialEnableComponent>()->component = c;
    } else if (kind == "TutorialDisableTask") {
        go.AddComponent<Tasks::TutorialDisableTask>()->disableObjects = Objects(f["objects"]);
    } else if (kind == "TutorialEnableTask") {
        go.AddComponent<Tasks::TutorialEnableTask>()->enableObjects = Objects(f["objects"]);
    } else if (kind == "TutorialMoveHandToBranch") {
        auto* t = go.AddComponent<Tasks::TutorialMoveHandToBranch>();
        t->branch2 = BranchRef(f, "branch", context);
        t->branch2Offset = MakeAnchor(go, f);
        t->duration = f.value("duration", 0.5f);
    } else if (kind == "TutorialRunMonoBehaviorAction") {
        go.AddComponent<Tasks::TutorialRunMonoBehaviorAction>()->action = MakeAction(f["action"], tutorial);
    } else if (kind == "TutorialToggleClickOnBranch") {
        auto* t = go.AddComponent<Tasks::TutorialToggleClickOnBranch>();
        t->enable = f["enable"].get<bool>();
        t->getBranch = BranchRef(f, "branch", context);
    } else if (kind == "TutorialWait") {
        go.AddComponent<Tasks::TutorialWait>()->waitTime = f.value("waitTime", 1.0f);
    } else if (kind == "TutorialWaitUtil") {
        auto* t = go.AddComponent<Tasks::TutorialWaitUtil>();
        t->condition = MakeCondition(f["condition"], context, tutorial);
        t->interval = f.value("interval", 0.1f);
    }
}

}  // namespace

// An unknown name gives 0, which matches no classic level because those count from 1.
// BuildTutorial wraps this call in levelFrom, so the configuration is read whenever Level() is
// asked.
int ConfigLevel(const std::string& name) {
    const auto& config = Consts::GameConfig::Instance();
    if (name == "LevelForUndoHelper") return config.LevelForUndoHelper;
    if (name == "LevelForBranchHelper") return config.LevelForBranchHelper;
    if (name == "LevelForShuffleHelper") return config.LevelForShuffleHelper;
    return 0;
}

Tutorial* BuildTutorial(const TutorialEntry& entry, const TutorialBuildContext& context, engine::Transform& parent,
                        std::string& error) {
    // A failed check returns before any object is created, so the scene stays as it was. The index
    // in the message counts from 0.
    for (size_t i = 0; i < entry.tasks.size(); ++i) {
        if (auto problem = CheckNames(entry.tasks[i].fields); !problem.empty()) {
            error = fmt::format("task {} '{}': {}", i, entry.tasks[i].name, problem);
            return nullptr;
        }
    }
    // Hooks wait until the whole tree exists, so the tutorial's Awake finds every task.
    engine::Runtime::BuildGuard guard;
    GameObject* root = GameObject::Create(entry.name, &parent);
    auto* tutorial = root->AddComponent<Tutorial>();
    tutorial->tutorialId = entry.level;
    if (!entry.levelFrom.empty()) tutorial->levelFrom = [name = entry.levelFrom] { return ConfigLevel(name); };
    tutorial->hand = context.hand;
    tutorial->game = context.game;
    const Ref<Tutorial> ref(tutorial);
    // Children are made in entry order, since the tutorial collects and runs its tasks in tree
    // order.
    for (const auto& task : entry.tasks) AddTask(task, *GameObject::Create(task.name, &root->transform()), context, ref);
    return tutorial;
}

}  // namespace Tutorial
