#include "ads/AdController.h"

#include "engine/Log.h"

void AdController::ShowApplovinFullAdsIfPossible(std::function<void()> /*onClose*/) {}

void AdController::ReloadRewardAndInterAds() { engine::Log::Info("==> Reload reward and inter ads"); }
