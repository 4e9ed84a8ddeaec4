#pragma once
// The loading screen: a slider and a percentage while the game scene loads in the background.
// The game scene activates once loading reached 90 %, remote configuration has settled and an
// app-open ad has been put on screen or more than 7 s have passed; a start that may show no
// app-open ad (the player's first run, or the consent question still to come) does not wait.
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "core/BaseController.h"

namespace engine::ui {
class Text;
class Slider;
}  // namespace engine::ui

class MainController;

class LoadingController : public BaseController {
public:
    /// Waits on remote configuration through `main` (none: it never settles).
    explicit LoadingController(engine::Ref<::MainController> main) : _main(std::move(main)) {}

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

    engine::Ref<::MainController> _main;
    float _tick = 0;
    bool _isShowOpenAdsFirstTime = false;
    bool _isTimeOut = false;
};
