#pragma once
// Whether this run asks the player the consent question: the remote switch is on and the player
// has not accepted. Until it is answered no ad is requested (the ad networks are told the answer
// first), and every AdMob request stays non-personalised while the answer is not Accept.
#include "data/UserData.h"
#include "data/GameConfig.h"

namespace ConsentState {

/// For the player of `user` under `config`; read once remote configuration has settled (the
/// remote value may switch the question off).
inline bool WillBeAsked(const UserData& user, const Consts::GameConfig& config) { return config.EnableGDPR && !user.IsAcceptGDPR(); }

}  // namespace ConsentState
