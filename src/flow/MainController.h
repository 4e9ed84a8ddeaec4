#pragma once
// The application-wide controller: lives for the whole run, holds the service controllers (its
// children) and the scene controllers that register with it, counts activity, pays the
// first-run gift, owns the gem operations and the network checks, and saves on pause and quit.
#include <functional>
#include <string>

#include "data/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "core/BaseController.h"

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
class AppsFlyerAnalysticController;
class RemoteConfigController;

class MainController : public BaseController {
public:
    engine::Ref<Puzzle::GameController> Game;
    engine::Ref<::UIGameController> UIGame;
    engine::Ref<PopupController> Popup;
    engine::Ref<::LevelSceneManager> LevelSceneManager;
    engine::Ref<::AdController> AdController;
    engine::Ref<::AnalyticController> AnalyticController;
    engine::Ref<::AppsFlyerAnalysticController> AppsFlyerAnalysticController;
    engine::Ref<::RemoteConfigController> RemoteConfigController;

    /// When this controller started; the first interstitial waits from here.
    DateTime TimeStart;
    /// This run is the first run ever.
    bool IsFirstTimeOpen = false;
    /// The outside services' dependency check succeeded.
    bool IsFirebaseInitialized = false;
    /// The dependency check finished, whatever its result.
    bool IsCheckDependencyFirbaseDone = false;
    /// Remote configuration was skipped because the services are not available.
    bool IsRemoteConfigFetchDone = false;
    /// The in-game log console; shown only in debug builds with the debug switches on.
    engine::Ref<engine::GameObject> IngameDebugLog;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Gems. None of these saves; the record saves itself on change.
    /// Adds val (negative subtracts); the balance saturates at the int range instead of wrapping.
    void AddGem(int val);
    /// The same, logged as silent (the reward coin effect uses it).
    void AddGemSilent(int val);
    /// False (balance unchanged) when the balance is below val.
    bool SpendGem(int val);
    /// Subtracts val; never below 0.
    void DiffGem(int val);

    // Network checks.
    /// Any network reachability; records the result in GameInfo.
    bool CheckInternetReachable();
    /// Runs the internet probe; the outcome is applied on the main thread when it arrives.
    void CheckInternetConnect();
    /// A plain GET of the address; `done` gets the first 80 characters of the body for a status
    /// of 200 to 298, else the empty string. Runs on the main thread when the request ends.
    void GetHtmlFromUri(const std::string& resource, std::function<void(const std::string&)> done);
    /// The probe's reading of one response (the status and length rules above).
    static std::string HtmlFromResponse(const engine::HttpResponse& response);

    void HandleFirstOpen();
    void CalculateUserActive();
    void InitializeFirebaseAndStart();
    void OpenAppInStore();

    void OnTokenReceived(const void* sender, const firebase::messaging::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const firebase::messaging::MessageReceivedEventArgs& e);
    void OnAppInactive();

private:
    engine::Routine InitServices();
    void ApplyProbeResult(const std::string& html);
    void ChangeGem(int val, const char* kind);
};
