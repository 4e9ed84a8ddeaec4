#pragma once
// The loading screen: a slider and a percentage while the game scene loads in the background.
// The game scene activates once loading reached 90 %, remote configuration has settled and an
// app-open ad has been put on screen or more than 7 s have passed; a start that may show no
// app-open ad (the player's first run, or the consent question still to come) does not wait.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "core/BaseController.h"

namespace engine::ui {
class Text;
class Slider;
}  // namespace engine::ui

class LoadingController : public BaseController {
public:
    static constexpr float kTimeOut = 7.0f;
    static constexpr float kStep = 0.1f;

    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::Slider> sliderBar;

    void Start() override;
    void Update() override;

    /// "{0:n0}%": the whole percent, thousands grouped, with a percent sign.
    static std::string FormatPercent(double percent);

    float tick() const { return _tick; }
    bool isShowOpenAdsFirstTime() const { return _isShowOpenAdsFirstTime; }
    bool isTimeOut() const { return _isTimeOut; }

private:
    engine::Routine LoadGameScene();
    bool RemoteConfigSettled() const;

    float _tick = 0;
    bool _isShowOpenAdsFirstTime = false;
    bool _isTimeOut = false;
};
