/*
 * Loads the tutorials at scene start, runs those that match a level, and reports their state for
 * automation. Start finds the board if none is set and hands the file's text to Load, which builds
 * the tutorials under this object's transform into one list. CheckTutorial then starts runs from
 * that list, Update polls for runs whose level is over, and EndAll stops everything when the
 * player goes home. The reporting methods read the same list, where an entry can turn null, so
 * each walk tests the pointer first.
 */
#include "tutorial/TutorialManager.h"

#include "board/Branch.h"
#include "board/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/HandPointHint.h"
#include "tutorial/TutorialBuild.h"
#include "tutorial/TutorialFile.h"
#include "tutorial/TutorialTask.h"

namespace Tutorial {

void TutorialManager::Awake() {
    _instance = this;
    engine::Ref<TutorialManager> self(this);
    // The provider holds a Ref and tests it, so a dump taken without a live manager gives null
    // instead of calling into a destroyed one.
    _dumpId = engine::StateDump::Add("tutorial", [self] { return self ? self->Dump() : engine::Json(nullptr); });
}

void TutorialManager::OnDestroy() {
    engine::StateDump::Remove(_dumpId);
    for (auto& t : tutorials)
        if (auto* tutorial = t.get()) tutorial->End();
    // A newer manager's Awake may have replaced the instance; clearing it only when it is still
    // this one keeps the newer one registered.
    if (_instance.get() == this) _instance.reset();
}

void TutorialManager::Start() {
    // The board must be settled before Load, which copies it into the build context. A board
    // assigned beforehand is kept.
    if (!game) game = engine::FindObjectOfType<Puzzle::GameController>(true);
    if (dataPath.empty()) return;
    auto text = engine::Resources::LoadText(dataPath);
    if (!text) {
        engine::Log::Error("Tutorials: " + dataPath + " cannot be read; no tutorial runs");
        return;
    }
    Load(*text);
}

// Parse errors are logged and the entries that did parse are still built. New tutorials are
// appended, so a second call adds to the list rather than replacing it.
void TutorialManager::Load(const std::string& text) {
    auto content = ParseTutorialFile(text);
    for (const auto& error : content.errors) engine::Log::Error(error);
    const TutorialBuildContext context{game, hand};
    int index = 0;
    for (const auto& entry : content.tutorials) {
        std::string error;
        if (auto* tutorial = BuildTutorial(entry, context, transform(), error)) tutorials.emplace_back(tutorial);
        else engine::Log::Error("Tutorials: tutorial '" + entry.name + "' " + error + "; it is skipped");
        ++index;
    }
}

void TutorialManager::EndFinishedLevels() {
    for (auto& t : tutorials)
        if (auto* tutorial = t.get(); tutorial && tutorial->IsActiveRun() && tutorial->LevelEnded()) tutorial->End();
}

void TutorialManager::Update() { EndFinishedLevels(); }

void TutorialManager::CheckTutorial(int currentLevel) {
    // Runs left from an earlier level end here instead of waiting for the next Update, so they are
    // over before this level's tutorials start.
    EndFinishedLevels();
    // The player went home before the level's tutorial was due.
    if (game && game->LevelSerial() == _leftSerial) return;
    for (auto& t : tutorials)
        if (auto* tutorial = t.get(); tutorial && tutorial->Level() == currentLevel) tutorial->Run();
}

void TutorialManager::EndAll() {
    for (auto& t : tutorials)
        if (auto* tutorial = t.get()) tutorial->End();
    // Leaving at serial 7 stores 7: a check made while the serial is still 7 returns early, and
    // one made at 8 goes on. Without a board the field goes back to its initial -1.
    _leftSerial = game ? game->LevelSerial() : -1;
}

// A run can stay active after it has stopped running. The first running tutorial in list order
// wins, and only without one is the first finished run returned: with A finished and B running the
// answer is B, with both finished it is A.
Tutorial* TutorialManager::Current() const {
    Tutorial* finished = nullptr;
    for (const auto& t : tutorials) {
        auto* tutorial = t.get();
        if (!tutorial || !tutorial->IsActiveRun()) continue;
        if (tutorial->IsRunning()) return tutorial;
        if (!finished) finished = tutorial;
    }
    return finished;
}

// Looks past a running tutorial whose task points at no branch, so the result can come from a
// different tutorial than the one Current returns.
Puzzle::Branch* TutorialManager::PointedBranch() const {
    for (const auto& t : tutorials) {
        auto* tutorial = t.get();
        if (!tutorial || !tutorial->IsRunning()) continue;
        if (auto* task = tutorial->RunningTask())
            if (auto* branch = task->PointedBranch()) return branch;
    }
    return nullptr;
}

namespace {

// The screen rectangle of an interface object, null when it is hidden or not laid out.
engine::Json ScreenRect(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto* rect = go->GetComponent<engine::ui::RectTransform>();
    if (!rect) return nullptr;
    const engine::Rect r = rect->screenRect();
    return engine::StateDump::RectValue(r.x, r.y, r.width, r.height);
}

// What the hint, the caption and the hand show, running or not.
void DumpPointers(engine::Json& out, TutorialHand* hand) {
    engine::ui::Canvas::UpdateAll();  // rectangles as the next frame draws them
    auto* hint = engine::FindGameObject(HINT_OBJECT, true);
    const bool hintShown = hint && hint->activeInHierarchy();
    engine::Json h = {{"active", hintShown}, {"rect", nullptr}};
    if (hintShown)
        if (auto* component = hint->GetComponent<HandPointHint>(); component && component->handPicture())
            h["rect"] = ScreenRect(&component->handPicture()->gameObject());
    out["hint"] = std::move(h);
    auto* caption = engine::FindGameObject(CAPTION_OBJECT, true);
    auto* label = caption && caption->activeInHierarchy() ? caption->GetComponentInChildren<engine::ui::Text>() : nullptr;
    out["caption"] = label ? engine::Json(label->text) : engine::Json(nullptr);
    out["hand"]["rect"] = ScreenRect(hand && hand->IsShowing() ? &hand->gameObject() : nullptr);
}

}  // namespace

engine::Json TutorialManager::Dump() const {
    Tutorial* tutorial = Current();
    engine::Json out;
    out["running"] = tutorial && tutorial->IsRunning();
    // A finished run that still holds its level counts as none here, and the hand's state then
    // comes from the manager's own hand instead of the tutorial's.
    if (!tutorial || !tutorial->IsRunning()) {
        out["name"] = nullptr;
        out["task"] = nullptr;
        out["hand"] = {{"active", hand && hand->IsShowing()}};
        DumpPointers(out, hand.get());
        return out;
    }
    out["name"] = tutorial->gameObject().name();
    out["level"] = tutorial->Level();
    out["task"] = tutorial->currentTask();
    TutorialTask* task = tutorial->RunningTask();
    out["taskName"] = task ? task->gameObject().name() : std::string();
    out["kind"] = task ? task->Kind() : "";
    engine::Json h;
    auto* handObj = tutorial->hand.get();
    const bool active = handObj && handObj->IsShowing();
    h["active"] = active;
    if (active) {
        h["x"] = handObj->target().x;
        h["y"] = handObj->target().y;
    }
    const int branch = task && game ? game->IndexOf(task->PointedBranch()) : -1;
    // Zero is a valid index, so only a negative one means no branch: 0 is written as 0, while the
    // -1 used without a task or board becomes null.
    h["branch"] = branch >= 0 ? engine::Json(branch) : engine::Json(nullptr);
    auto* object = task ? task->PointedObject() : nullptr;
    h["object"] = object ? engine::Json(object->name()) : engine::Json(nullptr);
    out["hand"] = h;
    DumpPointers(out, handObj);
    return out;
}

}  // namespace Tutorial
