/*
 * Builds one JSON snapshot of the running game and can write it to a file. GameDump goes from the
 * running main controller to its level manager, popups, board and interface, and puts a default
 * where one of them is absent. Buttons brings the canvases up to date before reading rectangles,
 * then keys each active button through ButtonKey with a name or path that FindByPath resolves.
 * Members contributed through StateDump come last and yield to those already set.
 */
#include "app/GameDump.h"

#include <fstream>
#include <map>
#include <optional>

#include "board/Bird.h"
#include "board/Branch.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "scenes/GameScenes.h"
#include "app/AdScript.h"
#include "app/GameDriver.h"
#include "shop/ShopButton.h"
#include "ui/ButtonAd.h"
#include "ui/ButtonItem.h"
#include "ui/PopupAlert.h"
#include "ui/PopupBase.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

namespace app {
namespace {

const char* LayoutName(UIGameController::Layout layout) {
    switch (layout) {
        case UIGameController::Layout::Lobby: return "lobby";
        case UIGameController::Layout::Playing: return "playing";
        case UIGameController::Layout::Win: return "win";
        case UIGameController::Layout::ComingSoon: return "coming_soon";
        case UIGameController::Layout::None: break;
    }
    // Reached by Layout::None and by a value outside the enumeration, so the caller gets a usable
    // string either way.
    return "none";
}

engine::Json RectJson(const engine::Rect& r) { return engine::StateDump::RectValue(r.x, r.y, r.width, r.height); }

// The screen rectangle of a world hit area: the bounding box of its corners.
engine::Rect HitRect(const engine::BoxCollider2D& box, const engine::Camera& camera) {
    // The right-hand matrix applies first: from the box's own space to the world, then to the
    // screen.
    const engine::Affine2 m = engine::WorldToScreenMatrix(camera) * box.transform().localToWorldMatrix();
    const float hx = box.size.x / 2, hy = box.size.y / 2;
    // All four corners are mapped because two opposite ones would not bound a rotated box. With
    // size (4, 2) and offset (1, 0) the local corners are (-1, -1), (3, -1), (3, 1) and (-1, 1).
    const engine::Vec2 corners[4] = {m.Apply({box.offset.x - hx, box.offset.y - hy}), m.Apply({box.offset.x + hx, box.offset.y - hy}),
                                     m.Apply({box.offset.x + hx, box.offset.y + hy}), m.Apply({box.offset.x - hx, box.offset.y + hy})};
    return engine::Rect::Around(corners);
}

// What a button looks like it does: a free use, a video, a video still loading, a lock, or none
// of these.
const char* ButtonLook(engine::ui::Button& button, UIGameController* hud) {
    auto& go = button.gameObject();
    // The ad component is asked first, and loading before the kind of use, so an item button
    // reports "loading" even if its use would otherwise be "free".
    if (auto* ad = go.GetComponent<ButtonAd>()) {
        if (ad->IsLoading()) return "loading";
        if (auto* item = dynamic_cast<ButtonItem*>(ad)) return item->IsAdType() ? "ad" : "free";
        return "ad";
    }
    if (auto* shop = go.GetComponent<Components::ShopButton>(); shop && shop->lockedLook && shop->lockedLook->activeInHierarchy())
        return "locked";
    // The lobby's Challenge button is switched off only until its unlock level.
    if (hud && hud->BtnChallenge.get() == &button && !button.interactable) return "locked";
    return "plain";
}

// The name a script taps the button by: its own where no other active button shares it, else
// the nearest ancestor that tells it apart ("PopupRate/BtnClose"), else the whole path.
std::string ButtonKey(engine::GameObject& go, const std::map<std::string, int>& nameCount) {
    // The map must be built from the same buttons that are passed in: at() throws for a name that
    // was not counted.
    if (nameCount.at(go.name()) == 1) return go.name();
    // A path qualifies when this very button is its single match. Inactive objects and objects
    // without a button do not count against it.
    const auto unique = [&go](const std::string& path) {
        int matches = 0;
        bool self = false;
        for (auto* found : FindByPath(path))
            if (found->activeInHierarchy() && found->GetComponent<engine::ui::Button>()) {
                ++matches;
                self = self || found == &go;
            }
        return matches == 1 && self;
    };
    std::string whole = go.name();
    // Tries one ancestor at a time, nearest first. For A/B/Close the candidates are "B/Close" and
    // then "A/Close"; if neither is unique, `whole` has grown to "A/B/Close" by the end.
    for (engine::Transform* t = go.transform().parent(); t; t = t->parent()) {
        const std::string path = t->gameObject().name() + "/" + go.name();
        if (unique(path)) return path;
        whole = t->gameObject().name() + "/" + whole;
    }
    return whole;
}

engine::Json Buttons(UIGameController* hud) {
    engine::ui::Canvas::UpdateAll();
    // Buttons are collected first and keyed in a second pass, because ButtonKey needs finished
    // counts. Keyed on the fly, the first of two twins would still have a count of 1 and take the
    // bare name.
    std::vector<engine::ui::Button*> active;
    std::map<std::string, int> nameCount;
    engine::ForEachObject([&](engine::GameObject& go) {
        // An object about to be destroyed is left out, so it cannot turn a unique name into a
        // shared one.
        if (go.pendingDestroy() || !go.activeInHierarchy()) return;
        if (auto* b = go.GetComponent<engine::ui::Button>(); b && b->isActiveAndEnabled()) {
            active.push_back(b);
            ++nameCount[go.name()];
        }
    });
    engine::Json out = engine::Json::object();
    // Asked once for the whole list: a full-screen ad blocks the buttons alike.
    const bool adOnScreen = !AdOnScreenError().empty();
    for (auto* b : active) {
        auto& go = b->gameObject();
        std::string key = ButtonKey(go, nameCount);
        // Twins under ancestors of the same names: numbered, in sibling order.
        if (out.contains(key)) {
            // The first twin keeps the plain key, the second gets "#2" and the third "#3".
            int n = 2;
            while (out.contains(key + "#" + std::to_string(n))) ++n;
            key += "#" + std::to_string(n);
        }
        engine::Json entry;
        auto* rect = go.GetComponent<engine::ui::RectTransform>();
        entry["rect"] = rect ? RectJson(rect->screenRect()) : engine::Json(nullptr);
        // As a finger finds it: switched on, and neither a dialog nor a full-screen ad over it.
        entry["interactable"] = b->IsInteractable() && !adOnScreen && !GameDriver::CoverOf(go);
        entry["look"] = ButtonLook(*b, hud);
        out[key] = std::move(entry);
    }
    return out;
}

}  // namespace

engine::Json GameDump() {
    using engine::Json;
    Json d = Json::object();
    auto* scene = engine::SceneManager::GetActiveScene();
    d["scene"] = scene ? scene->name() : "";
    // May be null. The mode then reads "classic", the hud "none", and the popups and branches are
    // empty lists.
    auto* main = Scenes::RunningMain();
    auto* levels = main ? main->LevelSceneManager.get() : nullptr;
    d["mode"] = levels && levels->mode == EMode::Challenge ? "challenge" : "classic";
    const auto& user = DataManager::Instance().UserData;
    // Without a level manager the numbers come from the user data, so both members are present in
    // either case.
    d["classic_level"] = levels ? levels->CurrentLevel() : user.CurrentLevel();
    d["challenge_level"] = levels ? levels->CurrentChallengeLevel() : user.CurrentChallengeLevel();
    d["gems"] = user.Gem();
    d["keys"] = user.Key();
    d["time_scale"] = engine::Runtime::Get().timeScale;

    Json popups = Json::array();
    if (auto* controller = main ? main->Popup.get() : nullptr) {
        // Looks at direct children in sibling order. activeSelf reads the popup's own switch,
        // whatever the state of the objects above it.
        for (int i = 0; i < controller->transform().childCount(); ++i) {
            auto& go = controller->transform().GetChild(i)->gameObject();
            if (go.activeSelf() && go.GetComponent<PopupBase>()) popups.push_back(go.name());
        }
    }
    d["popups"] = std::move(popups);
    d["hud"] = main && main->UIGame ? LayoutName(main->UIGame->layout()) : "none";

    Json branches = Json::array();
    Json selected = nullptr;
    int flying = 0;
    if (auto* game = main ? main->Game.get() : nullptr) {
        // A missing branch still adds an empty list, which keeps each position in the array equal
        // to the branch index.
        for (int i = 0; i < game->BranchCount(); ++i) {
            Json birds = Json::array();
            auto* branch = game->GetBranch(i);
            // An empty place is written as -1 rather than skipped, so positions on the branch
            // survive: ids 3, none, 5 become [3, -1, 5].
            if (branch)
                for (const auto& bird : branch->Birds()) birds.push_back(bird ? bird->id : -1);
            branches.push_back(std::move(birds));
            // The null test matters when nothing is selected: a missing branch would otherwise
            // equal the null selection. With no match `selected` stays null.
            if (branch && branch == game->SelectedBranch()) selected = i;
        }
        flying = game->PendingFlights();
    }
    d["screen"] = Json::array({engine::Screen::width(), engine::Screen::height()});
    // Where each branch takes taps and where its birds are drawn, on the screen.
    Json branchRects = Json::array();
    Json birdsRects = Json::array();
    auto* camera = engine::Camera::main();
    // Projection needs a camera. Without one both rectangle lists stay empty even though
    // `branches` is filled.
    if (auto* game = main ? main->Game.get() : nullptr; game && camera) {
        for (int i = 0; i < game->BranchCount(); ++i) {
            // Indexed like the loop above, so entry i of branches, branch_rects and birds_rects
            // describes the same branch. A branch without a hit area gives null.
            auto* branch = game->GetBranch(i);
            auto* hit = branch ? branch->GetComponent<engine::BoxCollider2D>() : nullptr;
            branchRects.push_back(hit ? RectJson(HitRect(*hit, *camera)) : Json(nullptr));
            Json rects = Json::array();
            if (branch)
                for (const auto& bird : branch->Birds()) {
                    // Null stands both for an empty place and for a bird with no drawn bounds; the
                    // matching id in `branches` tells them apart.
                    const auto drawn = bird ? engine::DrawnScreenBounds(bird->gameObject(), *camera) : std::nullopt;
                    rects.push_back(drawn ? RectJson(*drawn) : Json(nullptr));
                }
            birdsRects.push_back(std::move(rects));
        }
    }
    d["branches"] = std::move(branches);
    d["branch_rects"] = std::move(branchRects);
    d["birds_rects"] = std::move(birdsRects);
    d["selected_branch"] = selected;
    d["flights_pending"] = flying;

    Json sounds = Json::array();
    if (auto* audio = engine::Audio::headless()) {
        for (const auto& e : audio->events()) {
            // Stops are left out, so a sound's end does not appear as a second entry with the same
            // name.
            if (e.kind == engine::HeadlessAudio::Event::Stop) continue;
            sounds.push_back({{"name", e.clip}, {"time", e.gameTime}});
        }
    }
    d["sounds"] = std::move(sounds);

    UIGameController* hud = main ? main->UIGame.get() : nullptr;
    d["buttons"] = Buttons(hud);
    // Stays null while no alert is showing; an alert without a text label gives an empty string
    // instead.
    Json alert = nullptr;
    if (auto* controller = main ? main->Popup.get() : nullptr)
        if (auto* popup = controller->PopupAlert.get(); popup && popup->gameObject().activeInHierarchy())
            alert = popup->DescText ? Json(popup->DescText->text) : Json("");
    d["alert"] = std::move(alert);
    // The stuck light and its words while it shows.
    auto* light = hud ? hud->StuckHint.get() : nullptr;
    auto* caption = hud ? hud->StuckHintCaption.get() : nullptr;
    const bool lit = light && light->activeInHierarchy();
    d["stuck"] = {{"shown", lit}, {"text", lit && caption ? Json(caption->text) : Json(nullptr)}};

    // Kept in a named variable because items() refers to the object it is called on. A temporary
    // in the loop header could be destroyed before the loop walks it.
    const Json contributed = engine::StateDump::Collect();
    for (const auto& [key, value] : contributed.items())
        if (!d.contains(key)) d[key] = value;
    return d;
}

// Replaces an existing file. The file is opened before the snapshot is built, so an unwritable
// path returns its reason without running GameDump.
std::string WriteGameDump(const std::string& file) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << GameDump().dump(2) << '\n';
    // Pushes buffered text out now, so that a failed write, such as on a full disk, shows in the
    // stream state tested next. Left to the destructor, it would go unreported.
    out.flush();
    return out ? "" : "cannot write " + file;
}

}  // namespace app
