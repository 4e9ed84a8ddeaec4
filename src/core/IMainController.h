#pragma once
// The services every controller may reach through BaseController::MainController(): the
// application state, the network checks, and the HUD and popups through
// their core interfaces. The flow folder's MainController implements it; the objects above it
// are given its services (flow/GameServices) when the scene builds them.
#include <functional>
#include <string>

#include "core/BaseController.h"
#include "core/DateTime.h"

class IHud;
class IPopups;

class IMainController : public BaseController, public MainControllerMark {
public:
    IMainController& mainController() override { return *this; }
    BaseController& controllerObject() override { return *this; }
    /// When this controller started, as a local date-time (engine clock).
    DateTime TimeStart;
    /// The same moment on the engine clock's monotonic count: gaps measured from the start
    /// (the wait before the first interstitial) are `engine::Clock::Monotonic() - TimeStartSeconds`.
    double TimeStartSeconds = 0;
    /// This run is the first run ever.
    bool IsFirstTimeOpen = false;
    /// The outside services' dependency check succeeded.
    bool IsFirebaseInitialized = false;
    /// The dependency check finished, whatever its result.
    bool IsCheckDependencyFirbaseDone = false;
    /// Remote configuration was skipped because the services are not available.
    bool IsRemoteConfigFetchDone = false;

    /// Null while the scene has no HUD or popup controller.
    virtual IHud* Hud() const = 0;
    virtual IPopups* Popups() const = 0;
    /// The board's controller announces itself when it wakes.
    virtual void RegisterBoard(engine::Component* board) = 0;

    // Network checks.
    /// Any network reachability; records the result in GameInfo.
    virtual bool CheckInternetReachable() = 0;
    /// Runs the internet probe; the outcome is applied on the main thread when it arrives.
    virtual void CheckInternetConnect() = 0;
    /// A plain GET of the address; `done` gets the first 80 characters of the body for a status
    /// of 200 to 298, else the empty string. Runs on the main thread when the request ends.
    virtual void GetHtmlFromUri(const std::string& resource, std::function<void(const std::string&)> done) = 0;
    virtual void OpenAppInStore() = 0;
};
