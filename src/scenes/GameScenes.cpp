#include "scenes/GameScenes.h"

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalysticController.h"
#include "data/IntegrationSettingManager.h"
#include "data/RemoteConfigController.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/BootController.h"
#include "flow/LevelSceneManager.h"
#include "flow/LoadingController.h"
#include "flow/MainController.h"
#include "scenes/BoardContent.h"
#include "tutorial/TutorialManager.h"
#include "ui/AudioController.h"
#include "ui/ClickAction.h"
#include "ui/PopupChallengeMode.h"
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

template <class T>
T* AddPopup(GameObject& controller, const char* name) {
    GameObject* go = Child(controller, name);
    go->SetActive(false);
    return go->AddComponent<T>();
}

// A button of a popup or of the HUD that runs `action` on its owner, while the owner lives.
template <class Owner, class Fn>
void AddButton(GameObject& parent, const char* name, Owner* owner, Fn action) {
    engine::Ref<Owner> ref(owner);
    Child(parent, name)->AddComponent<ClickAction>()->onClick = [ref, action] {
        if (auto* o = ref.get()) action(*o);
    };
}

void BuildPopups(GameObject& main) {
    GameObject* holder = Child(main, "PopupController");
    auto* popups = holder->AddComponent<PopupController>();
    popups->PopupRate = AddPopup<PopupRate>(*holder, "PopupRate");
    popups->PopupLoading = AddPopup<PopupLoading>(*holder, "PopupLoading");
    auto* noInternet = AddPopup<PopupNoInternet>(*holder, "PopupNoInternet");
    popups->PopupNoInternet = noInternet;
    AddButton(noInternet->gameObject(), "BtnOk", noInternet, [](PopupNoInternet& p) { p.HandleClickOk(); });
    auto* complete = AddPopup<PopupComplete>(*holder, "PopupComplete");
    popups->PopupComplete = complete;
    AddButton(complete->gameObject(), "BtnContinue", complete, [](PopupComplete& p) { p.HandleContinue(); });
    auto* challenge = AddPopup<PopupChallengeMode>(*holder, "PopupChallengeMode");
    popups->PopupChallengeMode = challenge;
    AddButton(challenge->gameObject(), "BtnPlay", challenge, [](PopupChallengeMode& p) {
        p.Hide();
        if (auto* main = BaseController::MainController(); main && main->UIGame) main->UIGame->OnClickChallenge();
    });
}

void BuildLoading() {
    GameObject* go = GameObject::Create("LoadingController");
    auto* loading = go->AddComponent<LoadingController>();
    GameObject* slider = Child(*go, "SliderBar");
    slider->SetActive(false);
    loading->sliderBar = slider->AddComponent<engine::ui::Slider>();
    loading->loadingText = Child(*go, "LoadingText")->AddComponent<engine::ui::Text>();
}

void BuildGame() {
    Puzzle::BoardContent::AddBoard(false, 1);
    GameObject::Create("LevelSceneManager")->AddComponent<LevelSceneManager>();
    GameObject* hudObject = GameObject::Create("UIGameController");
    auto* hud = hudObject->AddComponent<UIGameController>();
    AddButton(*hudObject, "BtnPlay", hud, [](UIGameController& h) { h.OnClickPlay(); });
    AddButton(*hudObject, "BtnChallenge", hud, [](UIGameController& h) { h.OnClickChallenge(); });
    for (int i = 0; i < hudObject->transform().childCount(); ++i)
        hudObject->transform().GetChild(i)->gameObject().SetActive(false);
    GameObject::Create("TutorialManager")->AddComponent<Tutorial::TutorialManager>();
    if (!AudioController::Instance()) GameObject::Create("AudioController")->AddComponent<AudioController>();
}

}  // namespace

void BuildMainController() {
    GameObject* go = GameObject::Create("MainController");
    go->AddComponent<IntegrationSettings::IntegrationSettingManager>();
    Child(*go, "AdController")->AddComponent<AdController>();
    Child(*go, "AnalyticController")->AddComponent<AnalyticController>();
    Child(*go, "AppsFlyerAnalysticController")->AddComponent<AppsFlyerAnalysticController>();
    Child(*go, "RemoteConfigController")->AddComponent<RemoteConfigController>();
    BuildPopups(*go);
    GameObject* console = Child(*go, "IngameDebugLog");
    console->SetActive(false);
    // The controller itself is added last so that its Awake finds every child in place.
    auto* main = go->AddComponent<MainController>();
    main->IngameDebugLog = console;
}

void RegisterGameScenes() {
    engine::SceneManager::Register(BOOT, [](engine::Scene&) {
        if (!BaseController::MainController()) BuildMainController();
        GameObject::Create("BootController")->AddComponent<BootController>();
    });
    engine::SceneManager::Register(LOADING, [](engine::Scene&) { BuildLoading(); });
    engine::SceneManager::Register(GAME, [](engine::Scene&) { BuildGame(); });
}

}  // namespace Scenes
