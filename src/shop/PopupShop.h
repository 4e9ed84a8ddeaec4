#pragma once
// The shop dialog: three pages of tiles (backgrounds, bird skins, branch styles), one tile per
// catalogue skin, and the gem counter. A tile the player owns is put in use; one not owned is
// bought with gems or unlocked by watching rewarded videos. The payment and the item it buys
// are stored in one transaction; a video's progress is stored as soon as the reward arrives,
// whether or not the shop is still open.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Math.h"
#include "shop/ShopItem.h"
#include "ui/GemBox.h"
#include "ui/PopupBase.h"
#include "ui/TabButton.h"

namespace Puzzle {
class GameController;
}

namespace Controllers {

class PopupShop : public PopupBase {
public:
    using ShopItem = Components::ShopItem;
    using ShopType = Components::ShopType;

    engine::Ref<engine::GameObject> backgroundShop, birdShop, branchShop;
    engine::Ref<GemBox> gemBox;
    engine::Template shopItemTemplate;
    /// The page tabs; the first is open when the shop first shows.
    std::vector<engine::Ref<TabButton>> tabs;

    /// The page grid: tiles per row and the gap between tiles, interface units.
    int tileColumns = 2;
    engine::Vec2 tileSpacing{40, 40};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Show() override;

    void HandleClickShopItem(ShopItem* shopItem);
    /// A price beyond the balance pressed: an alert says so and how to earn gems.
    void AnswerUnaffordable(ShopItem* shopItem);
    static std::string UnaffordableText(bool adsOn);
    void ReloadAllItem(ShopType shopType);
    void PurchaseBackgroundSuccess(ShopItem* shopItem);
    void PurchaseBirdSkinSuccess(ShopItem* shopItem);
    void PurchaseBranchSuccess(ShopItem* shopItem);

    /// What a granted rewarded video does for skin `id`; safe after the shop or its tiles are
    /// gone (the progress is recorded all the same). `shop` may be null; `services` (which
    /// outlive the shop) tell analytics and name the board that shows the new look.
    static void OnVideoRewarded(PopupShop* shop, const GameServices* services, ShopType type, int id, int requirement);

    const std::vector<engine::Ref<ShopItem>>& Items() const { return _shopItems; }
    /// The tile of that kind and id, if built.
    ShopItem* Item(ShopType type, int id) const;
    /// The page of the kind.
    engine::GameObject* Page(ShopType type) const;
    /// The dump's "shop" member: whether it is open, and per kind the owned ids, the one in use
    /// and the videos watched per id.
    engine::Json Dump() const;

private:
    /// The board of the running level, for a new look; null while there is none.
    Puzzle::GameController* Board() const;
    static Puzzle::GameController* BoardOf(const GameServices* services);
    void BuildPage(ShopType type);
    void PlaceTiles(engine::GameObject& page);
    void PurchaseSuccess(ShopItem* shopItem);
    /// Every tile's price state, after the balance changed.
    void UpdateAllStates();

    std::vector<engine::Ref<ShopItem>> _shopItems;
    bool _built = false;
    int _dumpId = 0;
};

}  // namespace Controllers
