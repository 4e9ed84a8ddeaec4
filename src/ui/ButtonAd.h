#pragma once
// A button that plays a rewarded ad: while the ad loads it shows a loading look and takes no taps.
// It goes down with its request, and the ad controller switches the look on and off.
#include "ads/RewardRequester.h"
#include "engine/render/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class ButtonAd : public engine::Component, public RewardRequester {
public:
    static inline const char* Loading = "Loading";

    engine::Ref<engine::ui::Button> button;

    void Awake() override;
    void OnEnable() override;

    void SetLoading();
    /// LoadDone, when the object is active in the scene.
    void SetLoadDone();
    void LoadDone();
    bool IsLoading() const { return _isLoading; }

    void ShowWaiting() override { SetLoading(); }
    void StopWaiting() override { SetLoadDone(); }
    bool RequesterOnScreen() const override { return gameObject().activeInHierarchy(); }

protected:
    engine::Ref<engine::Animator> _animator;
    bool _isLoading = false;
};
