/*
 * Keeps a gem label in step with the wallet. A wallet change just raises a flag; LateUpdate picks
 * it up and starts a count from the last known balance to the new one. When the count completes,
 * the label is set from the wallet once more, so it ends on the true balance.
 */
#include "ui/GemBox.h"

#include <memory>

#include "core/Helpers.h"
#include "flow/GameServices.h"

void GemBox::Awake() {
    BaseController::Awake();
    _currentGem = Balance();
}

void GemBox::OnEnable() {
    if (!followBalance) return;
    UpdateGemText();
    _balanceChanged = false;
    // The connection survives being switched off and on, so a second OnEnable must not subscribe
    // again.
    if (_walletChanged.Connected()) return;
    if (services && services->wallet) {
        engine::Ref<GemBox> self = this;
        _walletChanged = services->wallet->OnChanged([self](int) {
            if (auto* box = self.get()) box->_balanceChanged = true;
        });
    }
}

void GemBox::LateUpdate() {
    if (auto* label = gemValue.get(); label && coveredBy) {
        const bool covered = coveredBy->activeInHierarchy();
        if (label->gameObject().activeSelf() == covered) label->gameObject().SetActive(!covered);
    }
    // Counted here, after the frame's work, so several changes in one frame make one count.
    if (followBalance && _balanceChanged) {
        _balanceChanged = false;
        // Changes that cancel out within a frame, such as +10 and -10, start no count.
        if (Balance() != _currentGem) UpdateGemTween(0.5f);
    }
}

int GemBox::Balance() const { return services && services->wallet ? services->wallet->Balance() : 0; }

void GemBox::UpdateGem(float duration) { UpdateGemTween(duration); }

void GemBox::UpdateGemTween(float duration) {
    const int balance = Balance();
    TweenNumber(_currentGem, balance, gemValue.get(), duration);
    // Set to the target at once, while the label is still counting. A change in mid-count
    // therefore starts from the previous target, not from the number on the label.
    _currentGem = balance;
}

void GemBox::UpdateGemImmediately(int val) {
    if (auto* label = gemValue.get()) label->text = Helpers::FormatMoney(val);
}

void GemBox::UpdateGemText() {
    _currentGem = Balance();
    UpdateGemImmediately(_currentGem);
    // _sq holds the newest count alone, so an older one still running is not stopped here.
    if (auto* sq = _sq.get()) sq->Kill();
    _sq.reset();
}

void GemBox::TweenNumber(int from, int to, engine::ui::Text* text, float duration) {
    // A running count is not stopped first: the newest one ends on the balance anyway.
    engine::Ref<engine::ui::Text> label = text;
    // The count outlives this call, so its getter and setter share the running value on the heap.
    auto value = std::make_shared<int>(from);
    auto& counter = engine::Tweens::To<int>([value] { return *value; },
                                            [value, label](int v) {
                                                *value = v;
                                                if (auto* t = label.get()) t->text = Helpers::FormatMoney(v);
                                            },
                                            to, duration);
    counter.SetEase(engine::Ease::Linear);
    auto& sequence = engine::Tweens::NewSequence();
    sequence.Append(counter);
    sequence.SetTarget(this);
    sequence.OnComplete([this] { UpdateGemText(); });
    _sq = &sequence;
}
