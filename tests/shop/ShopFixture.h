#pragma once
// The interface tests' scene around a board (main controller, popups with the shop, level
// manager, board, HUD), with the promotion strip off; the shop is opened and its tiles read
// by kind and id.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "shop/PopupShop.h"
#include "support/UiFixture.h"

namespace shop_test {

using Components::ShopItem;
using Components::ShopType;
using Controllers::PopupShop;

class ShopFixture : public ui_test::UiFixture {
protected:
    ShopFixture();
    ~ShopFixture() override;

    /// Build, then show the shop and let it build its pages.
    void OpenShop();
    /// A small classic level in play, every bird landed.
    void StartLevel();

    PopupShop& shop() { return *dynamic_cast<PopupShop*>(popups->PopupShop.get()); }
    ShopItem& tile(ShopType type, int id);
    /// The name of the tile's action button: BtnSelected, BtnUse, BtnAd or BtnGem.
    std::string buttonOf(ShopType type, int id);
    /// Its label ("750", "1/3").
    std::string labelOf(ShopType type, int id);
    /// Presses the tile's button as a finger would (nothing happens while it is not pressable).
    void press(ShopType type, int id);

    /// The stored SaveGameData, as the store holds it now.
    SaveGameData Stored() const;
};

}  // namespace shop_test
