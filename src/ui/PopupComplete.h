#pragma once
// The popup after every won level: pays the level's gems with flying coins and confetti, shows
// two random bird pictures and, from a configured level on, the cross-promotion strip. Continue
// (shown after 2 s) records the win, may show an interstitial and starts the next level; the
// more-gems button plays a rewarded ad and pays a multiple of the reward: the popup then shows
// the new total, closes up the room the offer took and waits for Continue, which after a reward
// asks for no interstitial.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupFullScreen.h"

class ButtonAd;
namespace CrossPromotion {
class CrossPromoContainer;
}

class PopupComplete : public PopupFullScreen {
public:
    engine::Ref<engine::ui::Button> BtnHome;
    engine::Ref<engine::ui::Button> BtnContinue;
    engine::Ref<engine::ui::Button> BtnMoreGem;
    engine::Ref<engine::ui::Text> receiveCoin;
    engine::Ref<engine::ui::Text> adsReceiveCoin;
    /// The player's moves against the shortest solution and, once the level was won before, the
    /// player's own best: "14 moves — shortest 12 — your best 13".
    engine::Ref<engine::ui::Text> parText;
    engine::Ref<CrossPromotion::CrossPromoContainer> crossPromoContainer;
    engine::Ref<engine::ui::Image> bird1Image, bird2Image;
    /// Under each card, what it shows ("Party" for Shop/BirdSkinParty, "Classic" for the default).
    engine::Ref<engine::ui::Text> bird1Label, bird2Label;
    static std::string CardCaption(const engine::Sprite* sprite);
    /// At least two pictures.
    std::vector<std::shared_ptr<engine::Sprite>> birdIcons;

    /// How long Continue stays hidden after the popup opens, seconds.
    static constexpr float CONTINUE_DELAY = 2;

    void Start() override;
    void Show() override;

    void EnableButtons();
    void DisableButtons();
    void UpdateCompleteBirdsImage();
    /// Shows the moves made and, when known, the shortest solution.
    void SetPar(int moves, std::optional<int> shortest, std::optional<int> earlierBest = std::nullopt);
    /// Where the reward's gems start their flight (screen pixels): the reward box.
    engine::Vec3 CoinStart() const;
    static std::string ParText(int moves, std::optional<int> shortest, std::optional<int> earlierBest = std::nullopt);

    void OnClickContinue();
    /// Return presses Continue, and only once it is shown.
    engine::ui::Button* MainButton() const override { return BtnContinue.get(); }
    void OnClickMoreGem();
    /// The more-gems reward, once the ad has been watched.
    void OnRewardMoreGem();

    /// The more-gems reward was paid on this showing.
    bool rewardTaken() const { return _rewardTaken; }

    /// How long the panel takes to close up under the moves line once the offer is taken, seconds.
    static constexpr float CLOSE_UP_TIME = 0.3f;
    /// How much of the offer's room is closed: 0 while the offer shows, 1 once closed up.
    float offerRoomClosed() const { return _roomClosed; }

private:
    void SetButtonsInteractable(bool value);
    /// The panel's bottom and Continue rise by that share of the offer's height; the panel's
    /// top, and everything hung from it, stay put.
    void SetOfferRoomClosed(float share);
    /// Credits gems through the wallet (the counter follows) and flies their coins.
    void PayAndFly(int gems);
    bool _rewardTaken = false;
    float _roomClosed = 0;
    int _closeUps = 0;  // tells a running close-up from one a newer showing replaced
    struct Layout {
        bool known = false;
        float bodyHeight = 0, bodyY = 0, continueY = 0, room = 0;
    } _layout;
};
