#pragma once
// Holds one of every popup (they are its children) and hides them all at once. Persists for the
// whole run; the scene that builds it registers it with the main controller.
#include <string>

#include "engine/core/Object.h"
#include "core/BaseController.h"
#include "core/IPopups.h"

class PopupBase;
class PopupSetting;
class PopupRate;
class PopupGDPR;
class PopupUpdateNewVersion;
class PopupNoInternet;
class PopupLoading;
class PopupAlert;
class PopupDebug;
class PopupComplete;
class PopupPause;
class PopupChallengeMode;

class PopupController : public BaseController, public IPopups {
public:
    engine::Ref<::PopupSetting> PopupSetting;
    engine::Ref<::PopupRate> PopupRate;
    engine::Ref<::PopupGDPR> PopupGDPR;
    engine::Ref<::PopupUpdateNewVersion> PopupUpdateNewVersion;
    engine::Ref<::PopupNoInternet> PopupNoInternet;
    engine::Ref<::PopupLoading> PopupLoading;
    engine::Ref<::PopupAlert> PopupAlert;
    engine::Ref<::PopupDebug> PopupDebug;
    engine::Ref<::PopupComplete> PopupComplete;
    /// The shop lives a floor above the popups; they know it as a popup only.
    engine::Ref<PopupBase> PopupShop;
    engine::Ref<::PopupPause> PopupPause;
    engine::Ref<::PopupChallengeMode> PopupChallengeMode;

    void Awake() override;
    void Start() override;
    /// Deactivates every shown popup under the controller directly: no Hide override and no
    /// HideCallback runs.
    void HideAll();

    /// The popup of that kind; null when it is missing.
    PopupBase* Get(PopupKind kind) const;
    void Show(PopupKind kind) override;
    void Hide(PopupKind kind) override;
    bool IsShowing(PopupKind kind) const override;
    void ShowAlert(const std::string& message) override;
};
