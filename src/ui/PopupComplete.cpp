/*
 * Runs the popup shown after a won level. Show pays the level's gems, restores the layout and
 * brings in Continue after a delay; a watched ad pays a further amount, removes its offer and
 * closes the gap it leaves. Continue records the win, may show an interstitial and loads the next
 * level. The flag for a taken reward links the two paths, and a running number lets a new showing
 * cancel a close-up left from the last one.
 */
#include "ui/PopupComplete.h"

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "crosspromo/CrossPromoContainer.h"
#include "data/GameConfig.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelSceneManager.h"
#include "economy/RewardedAds.h"
#include "economy/Wallet.h"
#include "flow/GameServices.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "ui/ButtonAd.h"
#include "core/Helpers.h"
#include "ui/UIGameController.h"

using Consts::GameConfig;

namespace {
// Null for a missing button and also for one without a canvas group; callers then skip the fade.
engine::ui::CanvasGroup* GroupOf(engine::ui::Button* button) {
    return button ? button->gameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
}
}  // namespace

void PopupComplete::Start() {
    PopupFullScreen::Start();
    // Without services the labels stay as built and neither button is wired.
    if (!services) return;
    const auto& config = *services->config;
    if (auto* label = receiveCoin.get()) label->text = Helpers::FormatMoney(config.gemWinLevel);
    if (auto* label = adsReceiveCoin.get())
        label->text = Helpers::FormatMoney(static_cast<long long>(config.gemWinLevel) * config.gemMultiplyByWatchAd);
    if (auto* b = BtnContinue.get()) b->onClick.AddListener(*this, [this] { OnClickContinue(); });
    if (auto* b = BtnMoreGem.get()) b->onClick.AddListener(*this, [this] { OnClickMoreGem(); });
    if (auto* strip = crossPromoContainer.get()) {
        // The strip keeps these callbacks, so they hold a checked reference and do nothing once
        // the popup is gone.
        engine::Ref<PopupComplete> self = this;
        strip->OnPromoItemShow = [self](const std::string& package) {
            auto* popup = self.get();
            if (!popup) return;
            if (auto* analytics = popup->services->analytics.get())
                analytics->LogCrossIconShow(popup->gameObject().name(), package);
            appsflyer::AppsFlyer::RecordCrossPromoteImpression(package, "ListIcon", {});
        };
        strip->OnPromoItemClick = [self](const std::string& package) {
            auto* popup = self.get();
            if (!popup) return;
            if (auto* analytics = popup->services->analytics.get())
                analytics->LogCrossIconClick(popup->gameObject().name(), package);
        };
    }
}

void PopupComplete::UpdateCompleteBirdsImage() {
    // Shuffling in place and taking the first two entries gives two different places in the list,
    // so a picture repeats only if the list itself holds it twice.
    Helpers::Shuffle(birdIcons);
    if (birdIcons.size() < 2) return;  // the scene supplies at least two
    if (auto* image = bird1Image.get()) image->sprite = birdIcons[0];
    if (auto* image = bird2Image.get()) image->sprite = birdIcons[1];
    if (auto* label = bird1Label.get()) label->text = CardCaption(birdIcons[0].get());
    if (auto* label = bird2Label.get()) label->text = CardCaption(birdIcons[1].get());
}

// The caption is what follows the last "BirdSkin" in the sprite's path: "BirdSkin/BirdSkinBlue"
// gives "Blue", and "BirdSkinDefault" gives "Classic". A null sprite or a path without that word
// gives an empty caption.
std::string PopupComplete::CardCaption(const engine::Sprite* sprite) {
    if (!sprite) return {};
    const std::string key = "BirdSkin";
    const auto at = sprite->path.rfind(key);
    if (at == std::string::npos) return {};
    const std::string name = sprite->path.substr(at + key.size());
    return name == "Default" ? "Classic" : name;
}

engine::Vec3 PopupComplete::CoinStart() const {
    // The gems rise out of the reward they pay, above the moves line under it.
    auto* reward = receiveCoin.get();
    // The popup has only just been switched on: lay it out before reading a place off it.
    if (reward) engine::ui::Canvas::UpdateAll();
    return reward ? reward->transform().position() : transform().position();
}

void PopupComplete::PayAndFly(int gems) {
    // The wallet is credited before the animation starts, so the payment does not depend on the
    // gems finishing their flight.
    if (services) services->wallet->AddSilent(gems);
    EffCoinFlying(gems, CoinStart());
}

// Each call with services pays the level's gems again, so call it once per win.
void PopupComplete::Show() {
    UpdateCompleteBirdsImage();
    PopupFullScreen::Show();
    _rewardTaken = false;
    if (!services) return;
    const auto& config = *services->config;
    // Puts back the plain reward, since a watched ad in the last showing left the total here.
    if (auto* label = receiveCoin.get()) label->text = Helpers::FormatMoney(config.gemWinLevel);
    if (auto* more = BtnMoreGem.get()) more->gameObject().SetActive(true);
    ++_closeUps;  // a close-up still running from the last showing stops here
    // The room must be reopened before PayAndFly, which reads the reward label's position as the
    // start of the flight.
    SetOfferRoomClosed(0);
    EnableButtons();
    PayAndFly(config.gemWinLevel);
    PlayWinConfettiEffect(false);

    engine::ui::Button* cont = BtnContinue.get();
    if (cont) cont->gameObject().SetActive(false);
    if (auto* group = GroupOf(cont)) group->alpha = 0;

    // With a threshold of 5, a current level of 4 shows the strip (4 + 1 >= 5) and 3 hides it.
    const bool showPromo = config.EnableCrossPromo &&
                           services->records->UserData.CurrentLevel() + 1 >= config.LevelForStartShowCrossPromo;
    if (auto* strip = crossPromoContainer.get()) {
        strip->gameObject().SetActive(showPromo);
        if (showPromo) engine::Log::Info("Show Cross promo");
    }

    // Continue was switched off with its group at alpha 0 above; after the delay it is switched on
    // and faded up to 1. A button without a group appears at once.
    engine::Tweens::DelayedCall(this, CONTINUE_DELAY, [this] {
        engine::ui::Button* button = BtnContinue.get();
        if (!button) return;
        button->gameObject().SetActive(true);
        if (auto* group = GroupOf(button)) {
            engine::Ref<engine::ui::CanvasGroup> g = group;
            // If the group is gone, the getter answers 1, the fade's end value, and the setter
            // does nothing.
            engine::Tweens::Fade(group, [g] { return g ? g->alpha : 1.f; },
                                 [g](float a) {
                                     if (auto* p = g.get()) p->alpha = a;
                                 },
                                 1, 1)
                .SetUpdate(true);
        }
    });
}

void PopupComplete::SetButtonsInteractable(bool value) {
    if (auto* b = BtnContinue.get()) b->interactable = value;
    if (auto* b = BtnMoreGem.get()) b->interactable = value;
}

void PopupComplete::EnableButtons() { SetButtonsInteractable(true); }
void PopupComplete::DisableButtons() { SetButtonsInteractable(false); }

void PopupComplete::OnClickContinue() {
    auto* levels = services ? services->levels.get() : nullptr;
    auto* ads = services ? services->ads.get() : nullptr;
    // The win is recorded before the ad and the load, so LoadNextLevel starts from a finished
    // level.
    if (levels) levels->WinLevel();
    // A watched reward is this break's ad: no interstitial follows it. An interstitial that
    // does show is the break's one interruption, so the rate question waits for the next.
    if (!_rewardTaken && ads && ads->ShowFullAdsWithMinDelay(nullptr) && levels) levels->PostponeRate();
    if (levels) levels->LoadNextLevel();
    // The popup stays up for another 0.25 s, and with the buttons off a second tap in that time
    // cannot record another win or skip a level.
    DisableButtons();
    DelayHide(0.25f);
}

void PopupComplete::OnClickMoreGem() {
    if (!services) return;
    auto* button = BtnMoreGem.get();
    engine::Ref<PopupComplete> self = this;
    // The ad may end after the popup is gone, hence the checked reference. The ButtonAd is handed
    // over as the requester and may be null.
    services->rewarded->Request({"MoreGem", button ? button->gameObject().GetComponent<ButtonAd>() : nullptr, [self] {
                                  if (auto* popup = self.get()) popup->OnRewardMoreGem();
                              }});
}

void PopupComplete::OnRewardMoreGem() {
    // Set ahead of the services check; OnClickContinue reads it to skip the interstitial.
    _rewardTaken = true;
    if (!services) return;
    if (auto* analytics = services->analytics.get()) analytics->LogWatchVideoAd("Gem", "LevelComplete");
    const auto& config = *services->config;
    // Comes on top of what Show has already paid: with a reward of 20 and a multiplier of 5 this
    // pays 100 more, and the label then reads 120.
    const int extra = config.gemWinLevel * config.gemMultiplyByWatchAd;
    // The gems take off before the close-up starts to move the panel, so they leave from where the
    // label stands now.
    PayAndFly(extra);
    // The reward shows what the level paid in all; the offer is taken, and Continue (shown on
    // its own schedule) leads on when the player is ready.
    if (auto* label = receiveCoin.get())
        label->text = Helpers::FormatMoney(static_cast<long long>(config.gemWinLevel) + extra);
    if (auto* more = BtnMoreGem.get()) more->gameObject().SetActive(false);
    if (auto* b = BtnContinue.get()) b->interactable = true;
    // No empty place where the offer stood: the panel closes up under the moves line.
    const int closeUp = ++_closeUps;
    engine::Ref<PopupComplete> self = this;
    // Starts from the current share, so the panel does not jump.
    engine::Tweens::To<float>([self] { return self ? self->_roomClosed : 1.f; },
                              [self, closeUp](float share) {
                                  // Each close-up writes only while its number is the newest. One
                                  // started as 3 stops moving the panel as soon as Show raises
                                  // _closeUps to 4.
                                  if (auto* popup = self.get(); popup && popup->_closeUps == closeUp)
                                      popup->SetOfferRoomClosed(share);
                              },
                              1.f, CLOSE_UP_TIME)
        .SetTarget(this)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true);
}

// Share 0 is the offer's room fully open and 1 fully closed. Positions are worked out from the
// measured layout and not from the current one, so repeated calls do not add up.
void PopupComplete::SetOfferRoomClosed(float share) {
    auto* body = MainObj.get() ? MainObj.get()->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* more = BtnMoreGem.get() ? BtnMoreGem->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* cont = BtnContinue.get() ? BtnContinue->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    // With a part missing the share is not recorded either, and the panel keeps its shape.
    if (!body || !more || !cont) return;
    if (!_layout.known) {
        _roomClosed = share;
        if (share == 0) return;  // as built: nothing to put back
        // Read once, laid out, on the first close-up (the room is open until then).
        engine::ui::Canvas::UpdateAll();
        // These values are the base for every later call, so they have to be read before the panel
        // is first moved.
        _layout = {true, body->sizeDelta.y, body->anchoredPosition().y, cont->anchoredPosition().y, more->sizeDelta.y};
    }
    _roomClosed = share;
    // The body loses the full rise in height but moves up by half of it, which keeps its top edge
    // still when the pivot is centred. A room of 120 at share 0.5 gives a rise of 60: 60 less
    // height, 30 higher, and Continue 60 higher.
    const float rise = _layout.room * share;
    body->sizeDelta.y = _layout.bodyHeight - rise;
    body->SetAnchoredPosition({body->anchoredPosition().x, _layout.bodyY + rise / 2});
    cont->SetAnchoredPosition({cont->anchoredPosition().x, _layout.continueY + rise});
    // Lay the panel out now, so what hangs from its top is read in place within this frame too.
    engine::ui::Canvas::UpdateAll();
}

// Parts without a value are left out. For 12 moves, a shortest of 10 and an earlier best of 14,
// the text gives the three in that order, parted by dashes; a single move drops the plural.
std::string PopupComplete::ParText(int moves, std::optional<int> shortest, std::optional<int> earlierBest) {
    std::string text = std::to_string(moves) + (moves == 1 ? " move" : " moves");
    if (shortest) text += " \u2014 shortest " + std::to_string(*shortest);
    if (earlierBest) text += " \u2014 your best " + std::to_string(*earlierBest);
    return text;
}

void PopupComplete::SetPar(int moves, std::optional<int> shortest, std::optional<int> earlierBest) {
    if (auto* label = parText.get()) label->text = ParText(moves, shortest, earlierBest);
}
