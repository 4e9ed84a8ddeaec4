#include "scenes/GameScenes.h"

#include "ads/AdController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/AppLovinController.h"
#include "ads/GoogleAdMobController.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "data/IntegrationSettingManager.h"
#include "data/RemoteConfigController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/BootController.h"
#include "flow/LevelSceneManager.h"
#include "flow/LoadingController.h"
#include "flow/MainController.h"
#include "scenes/BoardContent.h"
#include "scenes/GameUIContent.h"
#include "tutorial/TutorialManager.h"
#include "ui/AudioController.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupAlert.h"
#include "ui/PopupComplete.h"
#include "ui/PopupController.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoInternet.h"
#include "ui/PopupRate.h"
#include "ui/UIGameController.h"

namespace Scenes {
namespace {

using engine::GameObject;

GameObject* Child(GameObject& parent, const char* name) { return GameObject::Create(name, &parent.transform()); }

void BuildLoading() {
    GameObject* go = GameObject::Create("LoadingController");
    BuildLoadingScreen(*go->AddComponent<LoadingController>(engine::Ref<MainController>(RunningMain())));
}

void BuildGame() {
    // What this scene is built with: the application controller's services, or the process's
    // records and configuration alone when a test loads the scene without one.
    auto* main = RunningMain();
    const GameServices services = main ? main->Services() : GameServices::OfProcess();
    auto* game = BoardContent::AddBoard(services, false, 1);
    // The level manager and the HUD persist: a reload of the scene (the debug stage buttons)
    // builds only what went with it.
    if (!main || !main->LevelSceneManager) {
        auto* levels = GameObject::Create("LevelSceneManager")->AddComponent<LevelSceneManager>(services);
        if (main) main->SetLevelSceneManager(levels);
    }
    // The screens are given the application's services; without its controller there are none.
    if (main) {
        UIGameController* hud = main->UIGame ? main->UIGame.get() : BuildHud(main->Services());
        if (main->Popup) CoverHudCounter(*hud, *main->Popup);
        BoardContent::FrameWith(hud);
        // Reads assets/Tutorials.json when the scene starts, with the board and the HUD's hand;
        // level progression (which outlives the scene) checks this scene's runner.
        Tutorial::TutorialManager* tutorials = AddTutorials(game, *hud);
        if (main->LevelSceneManager) main->LevelSceneManager->tutorials = tutorials;
    } else {
        engine::Log::Error("Game scene: no main controller, so no HUD");
    }
    if (!IAudio::Player()) GameObject::Create("AudioController")->AddComponent<AudioController>(*services.records);
}

}  // namespace

// What the ad controller asks of the screens above it.
static void ConnectAds(AdController& ads, MainController& main) {
    engine::Ref<MainController> m(&main);
    ads.host.CheckInternetReachable = [m] { return m ? m->CheckInternetReachable() : false; };
    ads.host.ShowAlert = [m](const std::string& text) {
        if (m && m->Popup && m->Popup->PopupAlert) m->Popup->PopupAlert->Show(text);
    };
    ads.host.SetSizeBannerAd = [m](float height) {
        if (m && m->UIGame) m->UIGame->SetSizeBannerAd(height);
    };
}

void BuildMainController() {
    // The service children work with the process's records and configuration (the ad controller
    // also with its one app-open ad slot).
    const GameServices process = GameServices::OfProcess();
    GameObject* go = GameObject::Create("MainController");
    go->AddComponent<IntegrationSettings::IntegrationSettingManager>();
    GameObject* adsObject = Child(*go, "AdController");
    Child(*adsObject, "GoogleAdMobController")->AddComponent<GoogleAdMobController>();
    Child(*adsObject, "AppLovinController")->AddComponent<Controllers::AppLovinController>();
    auto* ads = adsObject->AddComponent<AdController>(*process.records, *process.config, AppOpenAdManager::Instance());
    Child(*go, "AnalyticController")->AddComponent<AnalyticController>(*process.records);
    Child(*go, "AppsFlyerAnalysticController")->AddComponent<AppsFlyerAnalyticController>();
    Child(*go, "RemoteConfigController")->AddComponent<RemoteConfigController>(*process.config);
    // The controller comes after its service children, so that its Awake finds them, and before
    // the popups, which are given the services it holds.
    auto* main = go->AddComponent<MainController>();
    PopupController* popups = BuildPopups(*go, main->Services());
    RegisterUITemplates();
    GameObject* console = Child(*go, "IngameDebugLog");
    console->SetActive(false);
    main->IngameDebugLog = console;
    main->Popup = popups;
    ConnectAds(*ads, *main);
}

MainController* RunningMain() { return MainController::Instance(); }

void RegisterGameScenes() {
    engine::SceneManager::Register(BOOT, [](engine::Scene&) {
        if (!RunningMain()) BuildMainController();
        GameObject::Create("BootController")->AddComponent<BootController>();
    });
    engine::SceneManager::Register(LOADING, [](engine::Scene&) { BuildLoading(); });
    engine::SceneManager::Register(GAME, [](engine::Scene&) { BuildGame(); });
}

}  // namespace Scenes
