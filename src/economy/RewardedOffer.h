#pragma once
// What a rewarded video is asked for with: the position analytics reports it under, the button
// that asked (it shows the waiting look and must still be on screen when the video is ready),
// and what a watched video gives.
#include <functional>
#include <string>

#include "engine/core/Component.h"

struct RewardedOffer {
    std::string position;
    engine::Component* requester = nullptr;
    /// Runs once the video has been watched to its reward; never for a skipped one.
    std::function<void()> grant;
};
