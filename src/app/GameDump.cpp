/*
 * Collects the current game state into one JSON object and can write it to a file as indented
 * text. GameDump() reads the active scene, the MainController with its parts, the user data and
 * the headless audio events, then adds what other code contributed. Each controller may be absent,
 * in which case its members keep a default such as "none", null or an empty array. WriteGameDump()
 * wraps the result and turns a stream failure into an error text.
 */
#include "app/GameDump.h"

#include <fstream>

#include "board/Bird.h"
#include "board/Branch.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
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
    return "none";
}

}  // namespace

engine::Json GameDump() {
    using engine::Json;
    Json d = Json::object();
    auto* scene = engine::SceneManager::GetActiveScene();
    d["scene"] = scene ? scene->name() : "";
    auto* main = MainController::Instance();
    auto* levels = main ? main->LevelSceneManager.get() : nullptr;
    d["mode"] = levels && levels->mode == EMode::Challenge ? "challenge" : "classic";
    const auto& user = DataManager::Instance().UserData;
    // A present level manager decides the level numbers; the user data fills in when there is no
    // manager.
    d["classic_level"] = levels ? levels->CurrentLevel() : user.CurrentLevel();
    d["challenge_level"] = levels ? levels->CurrentChallengeLevel() : user.CurrentChallengeLevel();
    d["gems"] = user.Gem();
    d["keys"] = user.Key();
    d["time_scale"] = engine::Runtime::Get().timeScale;

    Json popups = Json::array();
    if (auto* controller = main ? main->Popup.get() : nullptr) {
        for (int i = 0; i < controller->transform().childCount(); ++i) {
            auto& go = controller->transform().GetChild(i)->gameObject();
            // Looks at direct children of the popup controller, and needs both a PopupBase and the
            // object's own active flag.
            if (go.activeSelf() && go.GetComponent<PopupBase>()) popups.push_back(go.name());
        }
    }
    d["popups"] = std::move(popups);
    d["hud"] = main && main->UIGame ? LayoutName(main->UIGame->layout()) : "none";

    Json branches = Json::array();
    // Stays JSON null when no branch is selected, so a reader can tell that apart from index 0.
    Json selected = nullptr;
    int flying = 0;
    if (auto* game = main ? main->Game.get() : nullptr) {
        for (int i = 0; i < game->BranchCount(); ++i) {
            Json birds = Json::array();
            auto* branch = game->GetBranch(i);
            // A missing branch still adds an empty array, which keeps list positions equal to
            // branch indices. A missing bird is written as -1.
            if (branch)
                for (const auto& bird : branch->Birds()) birds.push_back(bird ? bird->id : -1);
            branches.push_back(std::move(birds));
            if (branch && branch == game->SelectedBranch()) selected = i;
        }
        for (const auto& [bird, inFlight] : game->BirdFlyingStatus()) flying += inFlight && bird ? 1 : 0;
    }
    d["branches"] = std::move(branches);
    d["selected_branch"] = selected;
    d["flights_pending"] = flying;

    Json sounds = Json::array();
    if (auto* audio = engine::Audio::headless()) {
        for (const auto& e : audio->events()) {
            if (e.kind == engine::HeadlessAudio::Event::Stop) continue;
            sounds.push_back({{"name", e.clip}, {"time", e.gameTime}});
        }
    }
    d["sounds"] = std::move(sounds);

    const Json contributed = engine::StateDump::Collect();
    // A contributed member cannot replace one set above: a contributor offering "gems" is ignored
    // for that key.
    for (const auto& [key, value] : contributed.items())
        if (!d.contains(key)) d[key] = value;
    return d;
}

std::string WriteGameDump(const std::string& file) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << GameDump().dump(2) << '\n';
    // Flushing before the test brings a late write error, such as a full disk, into the stream
    // state. Left to the destructor, it would go unnoticed.
    out.flush();
    return out ? "" : "cannot write " + file;
}

}  // namespace app
