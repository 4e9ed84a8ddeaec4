/*
 * Keeps a gem label in step with the wallet and plays the coin flight for a reward. A wallet
 * change reaches the listener made in OnEnable, which starts a count from the last balance to the
 * new one; when the count ends, the label is set to the balance outright. _currentGem holds the
 * balance last counted to, and _sq the running count, which is killed before another starts. The
 * coins are only for show: they come from a pool, fly to the gem box and go back, without touching
 * the balance.
 */
#include "ui/PopupFullScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "core/IAudio.h"
#include "flow/GameServices.h"
#include "core/Helpers.h"
#include "ui/WinConfettiEffect.h"

void PopupFullScreen::Awake() {
    BaseController::Awake();
    _transform = &transform();
    _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void PopupFullScreen::Start() {
    StartBase();
    // On a first show the count has already begun: the label must not jump to its end.
    if (enableGemBox && !_sq) {
        if (auto* label = GemValue.get()) label->text = Helpers::FormatMoney(Balance());
    }
}

void PopupFullScreen::Show() {
    PopupBase::Show();
    ResetComponent();
}

// The main camera is looked up on each show rather than kept from an earlier one; CoinFly needs it
// for the scatter.
void PopupFullScreen::ResetComponent() {
    _camera = engine::Camera::main();
    if (enableGemBox) UpdateGemText();
}

void PopupFullScreen::UpdateGemText() {
    _currentGem = Balance();
    if (auto* label = GemValue.get()) label->text = Helpers::FormatMoney(_currentGem);
    // A count still running would go on writing its own numbers over the text just set, so it is
    // killed. Clearing _sq also tells Start that no count is under way.
    if (auto* sq = _sq.get()) sq->Kill();
    _sq.reset();
}

void PopupFullScreen::UpdateGemTween(int /*val*/, float delay) {
    const int balance = Balance();
    TweenNumber(_currentGem, balance, GemValue.get(), delay);
    // Moves to the target at once, while the label is still counting. If the balance goes from 100
    // to 150 and then to 180 in mid-count, the second count starts from 150.
    _currentGem = balance;
}

void PopupFullScreen::TweenNumber(int from, int to, engine::ui::Text* text, float delay) {
    if (auto* sq = _sq.get()) sq->Kill();
    engine::Ref<engine::ui::Text> label = text;
    // The tween outlives this call, so its number lives on the heap, shared by the getter and the
    // setter.
    auto value = std::make_shared<int>(from);
    auto& counter = engine::Tweens::To<int>([value] { return *value; },
                                            [value, label](int v) {
                                                *value = v;
                                                if (auto* t = label.get()) t->text = Helpers::FormatMoney(v);
                                            },
                                            to, 1.0f);
    counter.SetEase(engine::Ease::Linear);
    auto& sequence = engine::Tweens::NewSequence();
    // The count waits one second on top of the delay and then runs for one second: with delay 0 it
    // starts at 1 s and ends at 2 s.
    sequence.Insert(delay + 1.0f, counter);
    sequence.SetTarget(this);
    // Ends on the wallet's real balance, whatever number was counted to, and clears _sq.
    sequence.OnComplete([this] { UpdateGemText(); });
    _sq = &sequence;
}

int PopupFullScreen::Balance() const { return services ? services->wallet->Balance() : 0; }

// Picks a coin value that keeps the count small, then rounds up so that a remainder gets a coin of
// its own. 104 gems at 5 make 20 coins and one for the rest, 21. 210 at 10 would make 21 full
// coins, so the value rises to 20: 10 coins and one for the rest, 11.
int PopupFullScreen::CoinCount(int val) {
    if (val <= 0) return 0;
    int coinValue = val < 105 ? 5 : 10;
    // At most three steps up, so the count stays within 1 .. 21.
    const int steps[] = {20, 50, 0};
    for (int step : steps) {
        if (val / coinValue < 21) break;
        // Step 0 means a value fitted to the amount: 1050 gems still make 21 full coins at 50, so
        // the value becomes 1050 / 20 = 52, which gives 20 full coins and one for the rest.
        coinValue = step ? step : val / 20;
    }
    return val / coinValue + (val % coinValue ? 1 : 0);
}

void PopupFullScreen::OnEnable() {
    // The counter counts every change of the balance made while the popup shows.
    if (_walletChanged.Connected()) return;
    if (services) {
        engine::Ref<PopupFullScreen> self = this;
        _walletChanged = services->wallet->OnChanged([self](int) {
            // A hidden popup ignores the change; its next Show reads the balance afresh through
            // ResetComponent.
            if (auto* popup = self.get(); popup && popup->enableGemBox && popup->gameObject().activeInHierarchy())
                popup->UpdateGemTween(0, 0);
        });
    }
}

void PopupFullScreen::EffCoinFlying(int val, engine::Vec3 posStart) {
    const int coins = CoinCount(val);
    for (int i = 0; i < coins; ++i) CoinFly(i, val, posStart);
    // Each coin waits 0.5 to 0.8 s and flies for 0.8 s, so they land between 1.3 and 1.6 s; one
    // sound at 1.5 s serves them all.
    engine::Tweens::DelayedCall(this, 1.5f, [] {
        if (auto* audio = IAudio::Player()) audio->PlayOneShot("Sounds/CoinCollect", 1);
    });
}

engine::GameObject* PopupFullScreen::GetCoinPool() {
    // An active coin is still in flight, so only an inactive one may be reused; references whose
    // coin is gone are passed over.
    for (const auto& ref : _listCoinFly)
        if (auto* coin = ref.get(); coin && !coin->activeSelf()) return coin;
    return nullptr;
}

void PopupFullScreen::CoinFly(int /*index*/, int /*money*/, engine::Vec3 posStart) {
    engine::GameObject* coin = GetCoinPool();
    const bool isNew = coin == nullptr;
    if (isNew) {
        coin = Instantiate(COIN_TEMPLATE, &transform());
        // Settle a new coin's anchors first, so the layout pass never shifts it after placing.
        auto* rt = coin ? coin->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (auto* parentRect = gameObject().GetComponent<engine::ui::RectTransform>(); rt && parentRect)
            rt->Layout(parentRect->rect());
    }
    if (!coin) return;
    // Must happen before the next coin is asked for: an inactive pooled coin would be handed out
    // again and one object would serve two flights.
    coin->SetActive(true);
    coin->transform().SetAsLastSibling();
    coin->transform().SetLocalScale({1, 1, 1});

    // A little scatter about the start, measured in screen fractions: sideways and upwards only,
    // so nothing under the start (the popup's moves line) is ever covered.
    engine::Vec3 offset{0, 0, 0};
    if (auto* cam = _camera.get()) {
        const engine::Vec3 at = cam->ViewportToScreenPoint(
            {engine::Random::Range(-0.08f, 0.08f), engine::Random::Range(0.0f, 0.05f), 0});
        // Subtracting the screen point of the viewport's corner leaves a pure distance, so a
        // viewport that does not begin at pixel 0 adds no shift. In a viewport 1000 pixels wide,
        // 0.08 is 80 pixels.
        const engine::Vec3 origin = cam->ViewportToScreenPoint({0, 0, 0});
        offset = {at.x - origin.x, at.y - origin.y, 0};
    }
    coin->transform().SetPosition({posStart.x + offset.x, posStart.y + offset.y, posStart.z});

    if (auto* image = coin->GetComponent<engine::ui::Image>()) {
        // Starts invisible and is fully visible after 0.4 s, before the earliest flight begins at
        // 0.5 s.
        image->color = engine::Color::White().WithAlpha(0);
        engine::Ref<engine::ui::Image> img = image;
        engine::Tweens::Fade(image, [img] { return img ? img->color.a : 1.f; },
                             [img](float a) {
                                 if (auto* i = img.get()) i->color.a = a;
                             },
                             1, 0.4f)
            .SetEase(engine::Ease::InQuad);  // the engine's flash eases return to the start: the coin would vanish
    }
    // Without a gem box the coin stays where it started and is put away after the same time.
    engine::Vec3 target = posStart;
    if (auto* box = GemBox.get()) target = box->transform().position();
    engine::Ref<engine::GameObject> coinRef = coin;
    // Speeding up towards the counter, with no swing back below the start on the way.
    engine::Tweens::Move(coin->transform(), target, 0.8f)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(engine::Random::Range(0.5f, 0.8f))
        .OnComplete([this, coinRef, isNew] {
            engine::GameObject* c = coinRef.get();
            if (!c) return;
            c->SetActive(false);
            if (!isNew) return;
            // A new coin joins the pool only after landing. If a first reward needs 21 new coins,
            // the first 20 to land are kept and the last is destroyed; a coin taken from the pool
            // is already listed and returned above.
            if (static_cast<int>(_listCoinFly.size()) < _amountCoinPool) _listCoinFly.push_back(coinRef);
            else engine::Destroy(c);
        });
}

void PopupFullScreen::PlayWinConfettiEffect(bool loop) {
    for (const auto& e : winConffettiList)
        if (auto* fx = e.get()) fx->Show(loop);
}

void PopupFullScreen::StopWinConfettiEffect() {
    for (const auto& e : winConffettiList)
        if (auto* fx = e.get()) fx->Hide();
}
