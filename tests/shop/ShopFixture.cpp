/*
 * Drives the shop scene for the tests: OpenShop and StartLevel bring it to a known state, the tile
 * readers report what a tile shows, and press sends pointer events to its button. Stored parses
 * the saved text afresh, so a test can tell what was written from what is only in memory.
 */
#include "ShopFixture.h"

#include "data/GameConfig.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "shop/ShopButton.h"

namespace shop_test {


// The flag sits in a shared configuration object and outlives the fixture, so the destructor sets
// it to true again.
ShopFixture::ShopFixture() { Consts::GameConfig::Instance().EnableCrossPromo = false; }

ShopFixture::~ShopFixture() { Consts::GameConfig::Instance().EnableCrossPromo = true; }

void ShopFixture::OpenShop() {
    Build();
    shop().Show();
    Frames(2);
}

void ShopFixture::StartLevel() {
    game->freeBranchAfterSolve = true;
    // Values 0 and 1 appear four times each, and the third branch starts empty.
    game->InitLevel({{0, 0, 0, 1}, {1, 1, 1, 0}, {}});
    hud->SetUIOnPlaying();
    Advance(2.5);
}

ShopItem& ShopFixture::tile(ShopType type, int id) {
    ShopItem* item = shop().Item(type, id);
    EXPECT_NE(item, nullptr) << Components::ShopTypeName(type) << " " << id;
    return *item;
}

std::string ShopFixture::buttonOf(ShopType type, int id) {
    auto* b = tile(type, id).button.get();
    return b ? b->gameObject().name() : "(none)";
}

std::string ShopFixture::labelOf(ShopType type, int id) {
    auto* b = tile(type, id).button.get();
    auto* parts = b ? b->gameObject().GetComponent<Components::ShopButton>() : nullptr;
    return parts && parts->label ? parts->label->text : "(none)";
}

void ShopFixture::press(ShopType type, int id) {
    // The tile's page first, as the player opens it with its tab.
    const auto tab = static_cast<size_t>(type == ShopType::Background ? 0 : type == ShopType::BirdSkin ? 1 : 2);
    // A failed ASSERT here leaves only press; the calling test goes on.
    ASSERT_LT(tab, shop().tabs.size());
    shop().tabs[tab]->Select();
    auto* b = tile(type, id).button.get();
    ASSERT_NE(b, nullptr);
    engine::PointerEventData e;
    e.target = &b->gameObject();
    b->OnPointerDown(e);
    b->OnPointerUp(e);
    b->OnPointerClick(e);
}

SaveGameData ShopFixture::Stored() const {
    auto parsed = SaveGameData::Parse(engine::Preferences::GetString("SaveGameData"));
    EXPECT_TRUE(parsed.has_value());
    // Unreadable data fails the test but still yields a default object, so the remaining checks
    // can run.
    return parsed ? *parsed : SaveGameData();
}

}  // namespace shop_test
