/*
 * Sets up and tears down a playable game screen for interface tests, and reads back what the game
 * logged and played. The constructor puts settings and records into a known state, a test then
 * adjusts them, and Build creates the objects and fills the pointers that StartLevel and the tests
 * use. Settings, records, canvas statics, screen size and safe area are shared by the whole
 * process, so the destructor resets the first three, while the safe area is set again by each
 * Build.
 */
#include "support/UiFixture.h"

#include <fstream>

#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Tween.h"
#include "engine/audio/AudioClips.h"
#include "scenes/BoardContent.h"
#include "scenes/GameUIContent.h"
#include "sdk/EventLog.h"
#include "ui/CanvasHelper.h"

namespace ui_test {

using Consts::GameConfig;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

UiFixture::UiFixture() {
    engine::Log::SetConsoleEnabled(false);
    sdk::EventLog::SetPath("");
    // The reset comes before the reference is taken and the switches are set, since it would
    // otherwise undo them.
    GameConfig::ResetInstance();  // the packaged tuning, every switch at its default
    auto& config = GameConfig::Instance();
    config.EnableFCM = false;
    config.EnableAds = false;
    config.SwapBranchEachLevel = false;
    config.RandomBirdEachLevel = false;
    // Fresh records from this test's empty store, wired to save themselves.
    DataManager::Reset();
    // Written after DataManager::Reset, which would replace these records with fresh ones.
    save().isFirstLoad = false;
    user().SetIsFirstOpen(false);  // no first-run gift replacing the balance a test sets
    CanvasHelper::ResetStatics();
    for (const char* name : {"Sounds/Tweet1", "Sounds/Tweet2", "Sounds/Tweet3", "Sounds/Tweet4", "Sounds/Flap1",
                             "Sounds/Flap2", "Sounds/Flap3", "Sounds/Music1", "Sounds/Music2", "Sounds/Music3",
                             "Sounds/Win", "Sounds/Click", "Sounds/CoinCollect"})
        engine::AudioClips::Register(name, Clip(name));
}

UiFixture::~UiFixture() {
    GameConfig::ResetInstance();  // the switches go back to their defaults with the rest
    CanvasHelper::ResetStatics();
    DataManager::Reset();
    engine::Log::SetConsoleEnabled(true);
}

// The safe area starts at 0,0 and spans the new size, so Resize(800, 600) gives {0, 0, 800, 600}.
// The canvases are updated again after the two frames to take in what those frames changed.
void UiFixture::Resize(int w, int h) {
    engine::Screen::SetSize(w, h);
    engine::Screen::SetSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h)});
    engine::ui::Canvas::UpdateAll();
    Frames(2);
    engine::ui::Canvas::UpdateAll();
}

void UiFixture::Build() {
    // The safe area outlives a test once set; every build states its own.
    if (safeArea.width <= 0)
        safeArea = {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    // Set before any canvas is built, so the first layout already sees it. A computed full-screen
    // area stays in the member, and a later Build in the same test uses it again.
    engine::Screen::SetSafeArea(safeArea);
    {
        engine::Runtime::BuildGuard guard;
        engine::GameObject* root = engine::GameObject::Create("MainController");
        engine::GameObject::Create("AdController", &root->transform())->AddComponent<AdController>(DataManager::Instance(), Consts::GameConfig::Instance(), AppOpenAdManager::Instance());
        engine::GameObject::Create("AnalyticController", &root->transform())->AddComponent<AnalyticController>(DataManager::Instance());
        engine::GameObject::Create("AppsFlyerAnalysticController", &root->transform())
            ->AddComponent<AppsFlyerAnalyticController>();
        // Everything below that takes main->Services() needs this component to exist first.
        main = root->AddComponent<MainController>();
        popups = Scenes::BuildPopups(*root, main->Services());
        Scenes::RegisterUITemplates();
        levels = engine::GameObject::Create("LevelSceneManager")->AddComponent<LevelSceneManager>(main->Services());
        main->SetLevelSceneManager(levels);
        game = Scenes::BoardContent::AddBoard(main->Services(), false, 1);
        hud = Scenes::BuildHud(main->Services());
        Scenes::BoardContent::FrameWith(hud);
        engine::GameObject::Create("AudioController")->AddComponent<AudioController>(*main->Services().records);
    }
    // As the game scene's builders do once the controller is awake.
    main->Popup = popups;
    main->UIGame = hud;
    engine::ui::EventSystem::Install();
    // Read only after the guard's scope has closed, as are the two assignments to main above.
    analytics = main->AnalyticController.get();
    if (popups) Scenes::CoverHudCounter(*hud, *popups);  // as the game scene does
    main->IsFirebaseInitialized = true;
    Frames(1);
}

// Needs Build first, because game and hud are null until then. The flag is set before InitLevel so
// that it already holds when the board is filled.
void UiFixture::StartLevel(Puzzle::LevelData data) {
    game->freeBranchAfterSolve = true;
    game->InitLevel(data);
    hud->SetLevelTitle(user().CurrentLevel(), EMode::Classic);
    hud->SetUIOnPlaying();
    Advance(2.5);  // birds land; the top bar's buttons are in
}

std::vector<engine::Json> UiFixture::Events(const std::string& name) const {
    std::vector<engine::Json> out;
    std::ifstream in(sdk::EventLog::Path());
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line comes back as discarded and is skipped
        // instead of ending the test.
        auto parsed = engine::Json::parse(line, nullptr, false);
        if (parsed.is_discarded()) continue;
        if (parsed.value("service", "") == "firebase_analytics" && parsed.value("event", "") == name)
            out.push_back(parsed);
    }
    return out;
}

// Counts over the whole recorded list, so a test interested in one action compares the count
// before and after it. Other kinds of audio event are left out even when the clip matches.
int UiFixture::AudioCount(const std::string& clip) const {
    int n = 0;
    for (const auto& e : engine::Audio::headless()->events())
        if (e.kind == engine::HeadlessAudio::Event::OneShot && e.clip == clip) ++n;
    return n;
}

}  // namespace ui_test
