#pragma once
// Holds every popup (its children) and hides them all at once.
#include "engine/Object.h"
#include "flow/BaseController.h"

class PopupRate;
class PopupNoInternet;
class PopupLoading;
class PopupComplete;
class PopupChallengeMode;

class PopupController : public BaseController {
public:
    engine::Ref<::PopupRate> PopupRate;
    engine::Ref<::PopupNoInternet> PopupNoInternet;
    engine::Ref<::PopupLoading> PopupLoading;
    engine::Ref<::PopupComplete> PopupComplete;
    engine::Ref<::PopupChallengeMode> PopupChallengeMode;

    void Awake() override;
    /// Deactivates every shown popup under the controller directly (no hide hooks run).
    void HideAll();
};
