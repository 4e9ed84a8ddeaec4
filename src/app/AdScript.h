#pragma once
// The script's ad commands (the simulated networks, sdk/AdSim.h):
//   ad finish | ad close | ad fail          the ad on screen earns its reward and closes / is
//                                           closed early / fails to show
//   ad fill NETWORK FORMAT ok|fail|SEQUENCE  how the next loads of that format fill
//   ad latency NETWORK FORMAT SECONDS        their load latency
//   expect ad NETWORK FORMAT                 that ad is on screen
//   expect no ad                             no full-screen ad is on screen
// NETWORK is admob or max; FORMAT banner, interstitial, rewarded, rewarded_interstitial or
// app_open.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace app {

/// Nothing when the words are not an ad command; else an empty text on success or the reason.
std::optional<std::string> RunAdCommand(const std::vector<std::string>& words);

/// "an admob rewarded ad is on screen; use ad finish, ad close or ad fail" when one is.
std::string AdOnScreenError();

}  // namespace app
