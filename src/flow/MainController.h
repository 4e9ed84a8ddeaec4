#pragma once
// The application-wide controller: lives for the whole run, holds the service controllers (its
// children) and the scene controllers that register with it, counts activity, pays the
// first-run gift, owns the wallet and the network checks, and saves on pause and quit.
#include <functional>
#include <string>

#include "core/IMainController.h"
#include "core/InterfaceRef.h"
#include "economy/Aids.h"
#include "economy/RewardedAds.h"
#include "economy/Wallet.h"
#include "flow/GameServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace Puzzle {
class GameController;
}
namespace firebase::messaging {
struct TokenReceivedEventArgs;
struct MessageReceivedEventArgs;
}  // namespace firebase::messaging
class UIGameController;
class PopupController;
class LevelSceneManager;
class AdController;
class AnalyticController;
class AppsFlyerAnalyticController;
class RemoteConfigController;

class MainController : public IMainController {
public:
    /// The live application controller; null without one. Only the composition root calls it
    /// (scenes/GameScenes' RunningMain): everything else is given the services it needs.
    static MainController* Instance();

    engine::Ref<Puzzle::GameController> Game;
    /// Registered by the HUD and the popup controller when they wake (the scene that builds the
    /// popups sets them too); folders below reach them through Hud() and Popups().
    InterfaceRef<::UIGameController, IHud> UIGame;
    InterfaceRef<PopupController, IPopups> Popup;
    engine::Ref<::LevelSceneManager> LevelSceneManager;
    engine::Ref<::AdController> AdController;
    engine::Ref<::AnalyticController> AnalyticController;
    engine::Ref<::AppsFlyerAnalyticController> AppsFlyerAnalyticController;
    engine::Ref<::RemoteConfigController> RemoteConfigController;

    /// The in-game log console; shown only in debug builds with the debug switches on.
    engine::Ref<engine::GameObject> IngameDebugLog;

    /// The records and the configuration of this process; the wallet and the rewarded requests
    /// are made with them.
    MainController();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    IHud* Hud() const override { return UIGame.iface(); }
    IPopups* Popups() const override { return Popup.iface(); }
    void RegisterBoard(engine::Component* board) override;

    /// The services the composition root hands to what it builds; filled in the creation step.
    const GameServices& Services() const { return _services; }
    /// Level progression announces itself here (it persists over scene reloads).
    void SetLevelSceneManager(::LevelSceneManager* levels);

    /// The player's gems: every change of the balance goes through it.
    ::Wallet& Wallet() { return _wallet; }
    /// Every rewarded video is asked for through it, with one offer.
    ::RewardedAds& Rewarded() { return _rewarded; }
    // The wallet's operations under their old names.
    void AddGem(int val) { _wallet.Add(val); }
    void AddGemSilent(int val) { _wallet.AddSilent(val); }
    bool SpendGem(int val) { return _wallet.Spend(val); }
    void DiffGem(int val) { _wallet.Deduct(val); }

    bool CheckInternetReachable() override;
    void CheckInternetConnect() override;
    void GetHtmlFromUri(const std::string& resource, std::function<void(const std::string&)> done) override;
    /// The probe's reading of one response (the status and length rules above).
    static std::string HtmlFromResponse(const engine::HttpResponse& response);

    void HandleFirstOpen();
    void CalculateUserActive();
    void InitializeFirebaseAndStart();
    void OpenAppInStore() override;

    void OnTokenReceived(const void* sender, const firebase::messaging::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const firebase::messaging::MessageReceivedEventArgs& e);
    void OnAppInactive();

    /// Whether an app-open ad may open this start (the loading screen waits for one only then):
    /// ads are on, this is not the player's first run, and no consent question is due. Known
    /// once remote configuration has settled.
    bool AppOpenAllowedAtStart() const;

private:
    engine::Routine InitServices();
    /// Starts the ad networks once the player's consent answer is known: at once for a player who
    /// accepted earlier; otherwise after remote configuration settled and, when the question is
    /// asked this run, after it was answered.
    engine::Routine StartAdsAfterConsent();
    void ApplyProbeResult(const std::string& html);
    GameServices _services;
    ::Wallet _wallet;
    ::Aids _aids;
    ::RewardedAds _rewarded;
};
