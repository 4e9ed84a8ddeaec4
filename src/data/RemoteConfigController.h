#pragma once
// Remote configuration's controller, owned by the main controller. The loading screen waits
// for IsLoaded(). (Stand-in: InitializeFirebase settles at once with the packaged values.)
#include "flow/BaseController.h"

class RemoteConfigController : public BaseController {
public:
    void Awake() override;
    /// Registers the defaults, fetches and activates; settles the fetch-done flag either way.
    void InitializeFirebase();
    bool IsLoaded() const { return _isFetchDone; }
    void SetFetchDone(bool flag) { _isFetchDone = flag; }

private:
    bool _isFetchDone = false;
    bool _isPending = false;
};
