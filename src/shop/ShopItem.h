#pragma once
// One shop tile: a skin of a catalogue with its action button, rebuilt from the player's records:
// in use, use, watch a video ("{watched}/{needed}") or pay gems (pressable only while the balance
// covers the price).
#include <functional>
#include <string>

#include "core/BaseController.h"
#include "data/UnlockType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "economy/ShopType.h"

struct GameServices;

namespace Components {

class ShopItem : public BaseController {
public:
    using ShopType = Components::ShopType;
    using DelegateShopItem = std::function<void(ShopItem*)>;

    engine::Ref<engine::ui::Image> icon;
    UnlockType unlockType = UnlockType::Gold;
    int value = 0;
    int id = 0;
    ShopType type = ShopType::Background;
    bool isOwned = false;
    bool isSelected = false;
    /// The game's services (the wallet whose balance a price is measured against); the shop
    /// hands its own to every tile it builds.
    const GameServices* services = nullptr;
    /// The action button currently on the tile.
    engine::Ref<engine::ui::Button> button;
    /// What a press of the button does; the shop sets its click handler.
    DelegateShopItem SelectCallback;
    /// What a press of a price the balance cannot pay does (the button is switched off then).
    DelegateShopItem RefusedCallback;
    engine::Template buttonGemTemplate, buttonAdTemplate, buttonUseTemplate, buttonSelectedTemplate;
    engine::Ref<engine::ui::RectTransform> buttonHolder;
    /// Shown while the skin is in use, and while it is not owned: the tile's frame and lock tell
    /// the states apart at a glance.
    engine::Ref<engine::GameObject> inUseLook, lockedLook;
    /// The icon's colour while the skin is not owned.
    engine::Color lockedIconColor = engine::Color(0.72f, 0.72f, 0.72f, 1);

    /// Rebuilds the button from the current records.
    void InitButton();
    /// Refreshes the price state or the video progress of a tile not owned.
    void UpdateState();

    /// "{watched}/{needed}".
    std::string VideoText() const;
    /// The short moment a skin is unlocked: the tile springs and "Unlocked!" rises off it.
    void PlayUnlock();
    static constexpr float UNLOCK_TIME = 1.2f;
    static constexpr const char* UNLOCK_TEXT = "Unlocked!";
    /// Where the caption starts, from the tile's top (interface units).
    static constexpr float UNLOCK_FROM_Y = -200;
    /// The caption of the unlock moment ("UnlockText", with a transparency group), hidden between.
    engine::Ref<engine::GameObject> unlockLook;
};

}  // namespace Components
