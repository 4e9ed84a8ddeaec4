#include "ads/AdController.h"

void AdController::ShowApplovinFullAdsIfPossible(std::function<void()> /*onClose*/) {}
