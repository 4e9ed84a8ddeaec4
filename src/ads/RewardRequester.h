#pragma once
// The button that asked for a rewarded video, as the ad controller sees it: it shows a waiting
// look while the video is being prepared, and a request whose button has left the screen is
// dropped. The button comes down with the request (`AdController::ShowRewardAds`), so the ad
// controller talks to it directly instead of through the screens above.
class RewardRequester {
public:
    virtual ~RewardRequester() = default;

    virtual void ShowWaiting() = 0;
    virtual void StopWaiting() = 0;
    /// Whether the button's screen is still up.
    virtual bool RequesterOnScreen() const = 0;
};
