#include "ads/AdController.h"

#include "engine/core/Log.h"

void AdController::ShowFullAdsWithMinDelay(std::function<void()> closeCallback) { InvokeAction(closeCallback); }

void AdController::ShowApplovinFullAdsIfPossible(std::function<void()> /*onClose*/) {}

void AdController::ShowRewardAds(std::function<void()> /*closeCallback*/) {}

void AdController::ReloadRewardAndInterAds() { engine::Log::Info("==> Reload reward and inter ads"); }
