/*
 * Keeps one shop tile in step with the player's unlock records. InitButton replaces the action
 * button with the one that fits those records and ends in UpdateState, which can also run by
 * itself when just the balance or the video count has changed. Presses leave through
 * SelectCallback and RefusedCallback, which are read at the moment of the press, so they may be
 * set after the button is built. PlayUnlock is pure animation and changes no record.
 */
#include "shop/ShopItem.h"

#include <fmt/format.h>

#include "economy/Wallet.h"
#include "flow/GameServices.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopButton.h"
#include "shop/ShopProgress.h"

namespace Components {

namespace {

// Gives null both for a missing button and for one without a ShopButton, so callers test the
// result.
ShopButton* Parts(engine::ui::Button* button) {
    return button ? button->gameObject().GetComponent<ShopButton>() : nullptr;
}

}  // namespace

std::string ShopItem::VideoText() const {
    return fmt::format("{}/{}", ShopProgress::VideosWatched(type, id), value);
}

void ShopItem::InitButton() {
    if (auto* old = button.get()) {
        engine::Tweens::Kill(old->transform());
        engine::Tweens::Kill(&old->gameObject());
        // Destruction waits for the frame's end; hidden now, the old button takes no more taps.
        old->gameObject().SetActive(false);
        engine::Destroy(&old->gameObject());
    }
    // If no new button can be made below, the tile is left with none instead of one already due
    // for destruction.
    button.reset();
    isOwned = ShopProgress::IsOwned(type, id);
    isSelected = ShopProgress::IsSelected(type, id);

    const engine::Template* chosen = nullptr;
    if (isOwned) chosen = isSelected ? &buttonSelectedTemplate : &buttonUseTemplate;
    else chosen = unlockType == UnlockType::Video ? &buttonAdTemplate : &buttonGemTemplate;
    if (engine::GameObject* go = *chosen ? chosen->Instantiate(buttonHolder ? &buttonHolder->transform() : nullptr) : nullptr)
        button = go->GetComponent<engine::ui::Button>();

    if (auto* look = inUseLook.get()) look->SetActive(isOwned && isSelected);
    if (auto* look = lockedLook.get()) look->SetActive(!isOwned);
    if (auto* image = icon.get()) image->color = isOwned ? engine::Color::White() : lockedIconColor;

    auto* b = button.get();
    // The button of the skin in use gets no listener, so pressing it does nothing.
    if (b && !(isOwned && isSelected)) {
        engine::Ref<ShopItem> self = this;
        b->onClick.AddListener(*this, [self] {
            if (auto* item = self.get()) InvokeAction(item->SelectCallback, item);
        });
        // A price beyond the balance switches the button off; a press still gets its answer.
        if (!isOwned && unlockType == UnlockType::Gold)
            b->onRefusedClick.AddListener(*this, [self] {
                if (auto* item = self.get()) InvokeAction(item->RefusedCallback, item);
            });
    }
    if (auto* parts = Parts(b); parts && !isOwned) {
        if (auto* label = parts->label.get())
            label->text = unlockType == UnlockType::Video ? VideoText() : std::to_string(value);
    }
    UpdateState();
}

void ShopItem::UpdateState() {
    // Relies on the flag InitButton stored: after a purchase InitButton must run again, or the
    // tile keeps its price.
    if (isOwned) return;
    auto* b = button.get();
    if (!b) return;
    ShopButton* parts = Parts(b);
    if (unlockType == UnlockType::Video) {
        if (parts && parts->label) parts->label->text = VideoText();
        return;
    }
    // A balance equal to the price is enough: at a price of 50, 50 gems pass and 49 do not.
    // Without services or a wallet, the price counts as too high.
    const bool affordable = services && services->wallet && services->wallet->Balance() >= value;
    b->interactable = affordable;
    if (parts && parts->lockedLook) parts->lockedLook->SetActive(!affordable);
}

void ShopItem::PlayUnlock() {
    engine::Transform& t = transform();
    engine::Tweens::Kill(t);
    // A punch cut off midway leaves the scale off, so it is reset before the next one starts.
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(t, {0.14f, 0.14f, 0}, 0.5f, 6, 0.6f).SetUpdate(true);
    if (auto* icon = this->icon.get()) {
        engine::Transform& it = icon->transform();
        engine::Tweens::Kill(it);
        it.SetLocalRotation(0);
        engine::Tweens::PunchScale(it, {0.25f, 0.25f, 0}, 0.6f, 5, 0.5f).SetUpdate(true);
    }
    // The caption over the picture rises and fades.
    engine::GameObject* label = unlockLook.get();
    if (!label) return;
    auto* rt = label->GetComponent<engine::ui::RectTransform>();
    auto* group = label->GetComponent<engine::ui::CanvasGroup>();
    if (!rt || !group) return;
    label->SetActive(true);
    label->transform().SetAsLastSibling();
    // Finds the earlier caption tween by the target set below, so a repeated unlock does not leave
    // two tweens moving one caption.
    engine::Tweens::Kill(label);
    engine::Ref<engine::ui::RectTransform> r = rt;
    engine::Ref<engine::ui::CanvasGroup> fade = group;
    engine::Ref<engine::GameObject> go = label;
    engine::Tweens::To<float>([] { return 0.f; },
                              [r, fade](float u) {
                                  if (auto* p = r.get()) p->SetAnchoredPosition({0, UNLOCK_FROM_Y + 110 * u});
                                  // Opaque up to u = 0.6, then linear to 0: at u = 0.8 alpha is
                                  // 0.5 and the caption stands at -200 + 88 = -112.
                                  if (auto* g = fade.get()) g->alpha = u < 0.6f ? 1.f : 1.f - (u - 0.6f) / 0.4f;
                              },
                              1.f, UNLOCK_TIME)
        .SetUpdate(true)
        .SetTarget(label)
        .OnComplete([go] {
            if (auto* g = go.get()) g->SetActive(false);
        });
}

}  // namespace Components
