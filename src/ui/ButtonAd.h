#pragma once
// A button that plays a rewarded ad: while the ad loads it shows a loading look and takes no taps.
#include "engine/render/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class ButtonAd : public engine::Component {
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

protected:
    engine::Ref<engine::Animator> _animator;
    bool _isLoading = false;
};
