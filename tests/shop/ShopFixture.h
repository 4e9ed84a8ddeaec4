#pragma once
// The game's interface around a board, built from the scene content the game uses (main
// controller with its ad and analytics children, the popups with the shop, the level manager,
// the board, the HUD), with the outside services switched off. The shop is opened and its
// tiles read by kind and id.
#include <string>
#include <vector>

#include "analytics/AnalyticController.h"
#include "board/GameController.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "shop/PopupShop.h"
#include "support/EngineFixture.h"
#include "ui/PopupController.h"
#include "ui/UIGameController.h"

namespace shop_test {

using Components::ShopItem;
using Components::ShopType;
using Controllers::PopupShop;

class ShopFixture : public roost_test::EngineFixture {
protected:
    ShopFixture();
    ~ShopFixture() override;

    /// Builds the scene; records and configuration a test wants are set before.
    void Build();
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

    /// Analytics events with that name, in order.
    std::vector<engine::Json> Events(const std::string& name) const;
    /// The stored SaveGameData, as the store holds it now.
    SaveGameData Stored() const;

    MainController* main = nullptr;
    AnalyticController* analytics = nullptr;
    PopupController* popups = nullptr;
    UIGameController* hud = nullptr;
    LevelSceneManager* levels = nullptr;
    Puzzle::GameController* game = nullptr;
    UserData& user() { return DataManager::Instance().UserData; }
    SaveGameData& save() { return DataManager::Instance().SaveGameData; }
};

}  // namespace shop_test
