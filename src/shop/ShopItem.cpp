/*
 * Keeps a tile's action button in step with the player's records. InitButton reads whether the
 * skin is owned and in use, picks one of four templates, wires taps to SelectCallback and ends in
 * UpdateState. UpdateState refreshes just the price lock or video progress and relies on the
 * cached isOwned, so a change of ownership or selection needs InitButton again.
 */
#include "shop/ShopItem.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/core/Tween.h"
#include "shop/ShopButton.h"
#include "shop/ShopProgress.h"

namespace Components {

namespace {

// Null for a missing button or one without a ShopButton, so callers test the result before
// touching the label or lock.
ShopButton* Parts(engine::ui::Button* button) {
    return button ? button->gameObject().GetComponent<ShopButton>() : nullptr;
}

}  // namespace

std::string ShopItem::VideoText() const {
    // With 2 videos watched and a value of 5 this gives "2/5".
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
    // Cleared before a template is chosen: if that template is unset or yields no object, the tile
    // holds no button instead of the old one.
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
    // The skin in use gets no listener, so its button never reaches SelectCallback.
    if (b && !(isOwned && isSelected)) {
        engine::Ref<ShopItem> self = this;
        b->onClick.AddListener(*this, [self] {
            if (auto* item = self.get()) InvokeAction(item->SelectCallback, item);
        });
    }
    if (auto* parts = Parts(b); parts && !isOwned) {
        if (auto* label = parts->label.get())
            label->text = unlockType == UnlockType::Video ? VideoText() : std::to_string(value);
    }
    UpdateState();
}

void ShopItem::UpdateState() {
    if (isOwned) return;
    auto* b = button.get();
    if (!b) return;
    ShopButton* parts = Parts(b);
    if (unlockType == UnlockType::Video) {
        if (parts && parts->label) parts->label->text = VideoText();
        return;
    }
    // A balance equal to the price is enough: at a price of 100, 100 gems can press the button and
    // 99 show the lock.
    const bool affordable = DataManager::Instance().UserData.Gem() >= value;
    b->interactable = affordable;
    if (parts && parts->lockedLook) parts->lockedLook->SetActive(!affordable);
}

}  // namespace Components
