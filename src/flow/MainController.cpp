/*
 * Brings the application up in stages and then answers for it until it quits. The constructor and
 * Awake fill one table of services, which other code receives by reference. Start sets the frame
 * and input settings, counts the session and launches a coroutine that waits for the Firebase
 * check before it starts ads, messaging and the first-run gift. The stages talk through flags that
 * are polled once a frame, so each flag has to be set on failure as well as on success. Network
 * checks run apart from this and leave their results in GameInfo.
 */
#include "flow/MainController.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "board/GameController.h"
#include "core/IPopups.h"
#include "data/GameConstants.h"
#include "data/GameConfig.h"
#include "data/ConsentState.h"
#include "data/DataManager.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/RemoteConfigController.h"
#include "flow/LevelSceneManager.h"
#include "levels/LevelCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "core/GameInfo.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"

using Consts::GameConstants;
using Consts::GameConfig;

namespace {
// Upper bound on the part of a probe response that is kept; the marker is searched for in this
// prefix only, so it has to appear within the first 80 bytes of the page.
constexpr std::size_t kProbeChars = 80;
}  // namespace

// The cast gives null both when no controller is registered and when the registered one is of
// another type.
MainController* MainController::Instance() { return dynamic_cast<MainController*>(BaseController::MainController()); }

void MainController::RegisterBoard(engine::Component* board) { Game = dynamic_cast<Puzzle::GameController*>(board); }

// The wallet and the aids are built on the records pointer, so _services has to be initialised
// first; the order of the member declarations ensures that, not the order written here. The body
// then stores the addresses of this object's own members in the table, which ties the table to
// this object's lifetime.
MainController::MainController() : _services(GameServices::OfProcess()), _wallet(*_services.records), _aids(*_services.records) {
    _services.wallet = &_wallet;
    _services.aids = &_aids;
    _services.rewarded = &_rewarded;
    _services.main = this;
}

// Fills only the process-wide entries; the constructor and Awake add those that belong to the
// controller.
GameServices GameServices::OfProcess() {
    GameServices services;
    services.records = &DataManager::Instance();
    services.config = &GameConfig::Instance();
    services.catalogue = &Puzzle::LevelCatalogue::Instance();
    return services;
}

void MainController::Awake() {
    BaseController::Awake();
    GameConstants::SCREEN_WIDTH = 1080;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Scales the height to a width of 1080, rounding down: a 1440x2960 screen gives 2960 * 1080 /
    // 1440 = 2220. The product is formed in long long so that it cannot overflow int, and a width
    // of zero falls back to 1920 instead of dividing by it.
    GameConstants::SCREEN_HEIGHT = w > 0 ? static_cast<int>(static_cast<long long>(h) * 1080 / w) : 1920;
    engine::Log::Info(fmt::format("{}x{}", GameConstants::SCREEN_WIDTH, GameConstants::SCREEN_HEIGHT));

    auto& go = gameObject();
    AdController = go.GetComponentInChildren<::AdController>(true);
    AnalyticController = go.GetComponentInChildren<::AnalyticController>(true);
    if (AnalyticController) {
        engine::Ref<MainController> self(this);
        // Handed over as a question, not a value, because Firebase is not yet initialised here;
        // the flag is read at each call, and the answer is false once the controller is gone.
        AnalyticController->ServicesUp = [self] { return self && self->IsFirebaseInitialized; };
    }
    AppsFlyerAnalyticController = go.GetComponentInChildren<::AppsFlyerAnalyticController>(true);
    RemoteConfigController = go.GetComponentInChildren<::RemoteConfigController>(true);
    _rewarded.ads = AdController;
    _rewarded.analytics = AnalyticController;

    _services.ads = AdController;
    _services.analytics = AnalyticController;
}

// The public reference and the service table hold the same manager, so both have to change
// together.
void MainController::SetLevelSceneManager(::LevelSceneManager* levels) {
    LevelSceneManager = levels;
    _services.levels = levels;
}

// Asked through the controller on each call, so a HUD that registers after the table was handed
// out is still found.
IHud* GameServices::Hud() const { return main ? main->Hud() : nullptr; }
IPopups* GameServices::Popups() const { return main ? main->Popups() : nullptr; }

void MainController::Start() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetSleepAllowed(false);
    engine::Input::multiTouchEnabled = false;
    TimeStart = DateTime::Now();
    // A monotonic reading is not moved by changes to the device's date, unlike the wall time taken
    // above.
    TimeStartSeconds = engine::Clock::Monotonic();
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    if (auto* console = IngameDebugLog.get())
        console->SetActive(IntegrationValues::Debugging::EnableDebug && IntegrationValues::Debugging::EnableDebugLog);
    engine::Log::Info("Bundle ID: " + engine::Application::identifier());
    // Copied before the coroutine starts, because HandleFirstOpen clears the saved flag later in
    // this same run.
    GameInfo::IsFirstRun = _services.records->UserData.IsFirstOpen();
    CalculateUserActive();
    StartCoroutine(InitServices());
}

engine::Routine MainController::InitServices() {
    // With messaging off no check is started, so the flag is set by hand; otherwise the loop below
    // would never end.
    if (_services.config->EnableFCM) InitializeFirebaseAndStart();
    else IsCheckDependencyFirbaseDone = true;

    while (!IsCheckDependencyFirbaseDone) co_await engine::NextFrame();
    engine::Log::Info(fmt::format("==> On Firebase Initialized {}", IsFirebaseInitialized));

    // Runs as a coroutine of its own since it may wait for the player's answer, which must not
    // hold up the first-run gift below.
    if (_services.config->EnableAds && AdController) StartCoroutine(StartAdsAfterConsent());

    if (IsFirebaseInitialized) {
        if (_services.config->EnableFCM) {
            engine::Ref<MainController> self(this);
            using namespace firebase::messaging;
            FirebaseMessaging::SubscribeTokenReceived(
                [self](const TokenReceivedEventArgs& e) {
                    if (auto* m = self.get()) m->OnTokenReceived(nullptr, e);
                },
                this);
            FirebaseMessaging::SubscribeMessageReceived(
                [self](const MessageReceivedEventArgs& e) {
                    if (auto* m = self.get()) m->OnMessageReceived(nullptr, e);
                },
                this);
        }
        if (AnalyticController) AnalyticController->LogLoadingStart();
    } else {
        // The loading screen must not wait for a fetch that will never come.
        IsRemoteConfigFetchDone = true;
        if (RemoteConfigController) RemoteConfigController->SetFetchDone(true);
    }
    // Reached whether or not Firebase came up, so the gift does not depend on it.
    HandleFirstOpen();
}

engine::Routine MainController::StartAdsAfterConsent() {
    if (!_services.records->UserData.IsAcceptGDPR()) {
        // The remote switch decides whether the question is asked; a failed start settles it too.
        while (!RemoteConfigController || !RemoteConfigController->IsLoaded()) co_await engine::NextFrame();
        // Asked only after the loop above, because the answer depends on configuration that the
        // remote values may change.
        if (ConsentState::WillBeAsked(_services.records->UserData, *_services.config)) {
            engine::Log::Info("==> Ads wait for the consent answer");
            while (!GameInfo::IsConsentAnswered) co_await engine::NextFrame();
        }
    }
    // Checked again because many frames may have passed since InitServices tested it.
    if (AdController) AdController->InitAds();
}

// Uses GameInfo::IsFirstRun, not the saved flag: HandleFirstOpen clears that one during the first
// run, and the run would then stop counting as the first.
bool MainController::AppOpenAllowedAtStart() const {
    return _services.config->EnableAds && !GameInfo::IsFirstRun && !ConsentState::WillBeAsked(_services.records->UserData, *_services.config);
}

void MainController::InitializeFirebaseAndStart() {
    engine::Ref<MainController> self(this);
    firebase::FirebaseApp::CheckAndFixDependenciesAsync([self](firebase::DependencyStatus status) {
        auto* m = self.get();
        if (!m) return;
        if (status == firebase::DependencyStatus::Available) {
            m->IsFirebaseInitialized = true;
            if (m->RemoteConfigController) m->RemoteConfigController->InitializeFirebase();
        } else {
            engine::Log::Error("Could not resolve all Firebase dependencies: " + firebase::ToString(status));
        }
        // Set last and on both outcomes: InitServices stops waiting on it and reads
        // IsFirebaseInitialized straight after.
        m->IsCheckDependencyFirbaseDone = true;
    });
}

// Each start adds a session, but a day is added only when the date is later than the stored one.
// Last active on 3 May and started twice on 5 May gives two sessions and one day, as the days
// skipped are not counted. The very first start has no stored date: it flags a campaign day change
// but leaves the day count alone.
void MainController::CalculateUserActive() {
    auto& save = _services.records->SaveGameData;
    engine::Log::Info(fmt::format("User Active: Session - {}, Day - {}, DateTime - {}", save.UserActiveSession,
                                  save.UserActiveDay, save.LastActiveDateTime.ToIso8601()));
    save.UserActiveSession += 1;
    const DateTime today = DateTime::Today();
    if (!save.LastActiveDateTime.IsMinValue() && today > save.LastActiveDateTime) {
        save.UserActiveDay += 1;
        GameInfo::IsCampaignDayChange = true;
    }
    if (save.LastActiveDateTime.IsMinValue()) GameInfo::IsCampaignDayChange = true;
    if (today < save.LastActiveDateTime) {
        // The device's date went back: keep the later day, or it would be counted a second time.
        engine::Log::Warning("User Active: today " + today.ToIso8601() + " is before the last active day; kept");
        return;
    }
    save.LastActiveDateTime = today;
}

// Does its work once per player: the saved flag is cleared at the end, and later starts return
// early. IsFirstTimeOpen keeps the earlier answer for the rest of the run.
void MainController::HandleFirstOpen() {
    engine::Log::Info("==> Handle First Open");
    auto& user = _services.records->UserData;
    IsFirstTimeOpen = user.IsFirstOpen();
    if (!IsFirstTimeOpen) return;
    const int gift = _services.config->gemGiftFirstOpen;
    _wallet.GiveFirstRunGift(gift);  // replaces whatever balance there was
    if (AnalyticController) {
        AnalyticController->LogFirstOpen();
        AnalyticController->LogEconomyEarn("Init", "Gem", gift);
    }
    user.SetIsFirstOpen(false);
}

// Asks the platform for its network state without sending a request; CheckInternetConnect is the
// one that tries a real page. The two results are kept in separate flags.
bool MainController::CheckInternetReachable() {
    const bool ok = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    if (!ok) engine::Log::Info("Error. Check internet connection!");
    GameInfo::IsLatestCheckNetworkFail = !ok;
    return ok;
}

// Empty text stands for failure: a network error, a status outside 200 to 298, or a body with
// nothing in it. Callers cannot tell these apart.
std::string MainController::HtmlFromResponse(const engine::HttpResponse& response) {
    if (response.isNetworkError()) return "";
    if (response.status < 200 || response.status > 298) return "";
    return response.body.substr(0, std::min(kProbeChars, response.body.size()));
}

void MainController::GetHtmlFromUri(const std::string& resource, std::function<void(const std::string&)> done) {
    engine::Ref<MainController> self(this);
    engine::Http::Get(resource, [self, done = std::move(done)](const engine::HttpResponse& response) {
        if (!self) return;  // the controller went away while the request ran
        if (done) done(HtmlFromResponse(response));
    });
}

void MainController::CheckInternetConnect() {
    // The bare this relies on GetHtmlFromUri, which drops the callback when its reference to the
    // controller is dead.
    GetHtmlFromUri(IntegrationValues::General::ProbeUrl, [this](const std::string& html) { ApplyProbeResult(html); });
}

void MainController::ApplyProbeResult(const std::string& html) {
    bool failed = true;
    if (html.empty()) {
        // An empty marker has to be ruled out first, because find would report it at position 0 of
        // every page and any answer would pass as a connection.
        engine::Log::Info("No Connection!");
    } else if (!IntegrationValues::General::ProbeMarker.empty() && html.find(IntegrationValues::General::ProbeMarker) != std::string::npos) {
        engine::Log::Info("Connect Internet success!");
        failed = false;
    } else {
        engine::Log::Info("Not Found Connection!");
    }
    if (auto* popups = Popups()) popups->Hide(PopupKind::Loading);
    // The previous result is read before it is overwritten, so ads reload only on the change from
    // failing to working: fail, success, success reloads once.
    const bool wasFailing = GameInfo::IsLatestCheckInternetFail;
    GameInfo::IsLatestCheckInternetFail = failed;
    if (!failed && wasFailing && AdController) AdController->ReloadRewardAndInterAds();
}

void MainController::OpenAppInStore() {
    // A desktop has no market app: its store page is a web address kept as a setting.
    if (!IntegrationValues::General::StoreUrl.empty()) engine::Application::OpenURL(IntegrationValues::General::StoreUrl);
    else engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

void MainController::OnTokenReceived(const void*, const firebase::messaging::TokenReceivedEventArgs& token) {
    engine::Log::Info("Received Registration Token: " + token.Token);
}

void MainController::OnMessageReceived(const void*, const firebase::messaging::MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.Message.From);
}

// Pause and quit both save here, since a paused application may be ended without a quit call.
void MainController::OnAppInactive() { _services.records->SaveGame(); }

void MainController::OnApplicationPause(bool paused) {
    if (paused) OnAppInactive();
}

void MainController::OnApplicationQuit() { OnAppInactive(); }
