/*
 * Runs the shop popup, where backgrounds, branches and bird skins are unlocked with gems or
 * watched videos and then worn. Start builds one page of tiles per kind, and a tile's callbacks
 * lead back here with the tile that was clicked or refused. A click ends in a selection, a gem
 * purchase or a video request. Ownership and selection live in ShopProgress, not in the tiles, so
 * records are written first, then tiles are refreshed and the look is applied to the board. The
 * board is reached through the services and may be absent.
 */
#include "shop/PopupShop.h"

#include <fmt/format.h>

#include "ads/AdController.h"
#include "analytics/AnalyticController.h"
#include "board/BackgroundManager.h"
#include "board/BirdSkinManager.h"
#include "board/BranchManager.h"
#include "board/GameController.h"
#include "core/IPopups.h"
#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/ui/RectTransform.h"
#include "economy/RewardedAds.h"
#include "economy/Wallet.h"
#include "flow/GameServices.h"
#include "flow/MainController.h"
#include "shop/ShopProgress.h"
#include "ui/ButtonAd.h"
#include "ui/UIGameController.h"

namespace Controllers {

using Components::ShopProgress;
using Components::UnlockType;

namespace {

AnalyticController* Analytics(const GameServices* services) { return services ? services->analytics.get() : nullptr; }

// The icon of skin i in the catalogues built with the board (i is below their size).
std::shared_ptr<engine::Sprite> IconOf(const Puzzle::GameController& game, Components::ShopType type, int i) {
    // The index is not checked here, so the caller must keep i below the size of the catalogue for
    // this kind. A manager that is absent gives a null icon instead.
    const auto index = static_cast<size_t>(i);
    const auto& looks = game.Services();
    switch (type) {
        case Components::ShopType::Background:
            if (auto* m = looks.backgrounds.get()) return m->backgrounds[index].icon;
            break;
        case Components::ShopType::BirdSkin:
            if (auto* m = looks.birdSkins.get()) return m->skins[index].icon;
            break;
        case Components::ShopType::Branch:
            if (auto* m = looks.branches.get()) return m->skins[index].icon;
            break;
    }
    return nullptr;
}

}  // namespace

void PopupShop::Awake() {
    // The shop keeps the close listeners set in the scene: no base creation step.
    BaseController::Awake();
    _transform = &transform();
    showInterWhenClose = true;
    _shopItems.reserve(20);
    engine::Ref<PopupShop> self = this;
    // The dump callback holds a Ref rather than a plain this, so it answers with JSON null if it
    // is called when the shop no longer exists. The id is kept for OnDestroy, which removes the
    // entry.
    _dumpId = engine::StateDump::Add("shop", [self] { return self ? self->Dump() : engine::Json(nullptr); });
}

void PopupShop::OnDestroy() {
    engine::StateDump::Remove(_dumpId);
    PopupBase::OnDestroy();
}

// Reads the stored progress rather than the tiles, so the result does not depend on the pages
// having been built.
engine::Json PopupShop::Dump() const {
    engine::Json out = engine::Json::object();
    out["open"] = IsShowing();
    for (ShopType type : {ShopType::Background, ShopType::BirdSkin, ShopType::Branch}) {
        engine::Json videos = engine::Json::object();
        // JSON object keys must be texts, so the numeric skin id is converted: two videos counted
        // for skin 3 appear as "3": 2.
        for (const auto& [id, count] : ShopProgress::VideoCounter(type)) videos[std::to_string(id)] = count;
        out[Components::ShopTypeName(type)] = {{"owned", ShopProgress::OwnedList(type)},
                                              {"selected", ShopProgress::Selected(type)},
                                              {"videos", videos}};
    }
    return out;
}

void PopupShop::Start() {
    PopupBase::Start();
    // Building appends to _shopItems and instantiates under the pages, so a second run would
    // double the tiles.
    if (_built) return;
    _built = true;
    BuildPage(ShopType::Background);
    BuildPage(ShopType::Branch);
    BuildPage(ShopType::BirdSkin);
    if (!tabs.empty())
        if (auto* first = tabs.front().get()) first->Select();
}

engine::GameObject* PopupShop::Page(ShopType type) const {
    switch (type) {
        case ShopType::BirdSkin: return birdShop.get();
        case ShopType::Branch: return branchShop.get();
        // Background leaves the switch and shares the final return, which also serves as the
        // answer for a value outside the three kinds.
        case ShopType::Background: break;
    }
    return backgroundShop.get();
}

void PopupShop::BuildPage(ShopType type) {
    engine::GameObject* page = Page(type);
    if (!page || !shopItemTemplate) return;
    const Puzzle::GameController* game = Board();
    // The loop below dereferences game for the icons, so it relies on the size being 0 when there
    // is no board.
    const int count = ShopProgress::CatalogueSize(type, game);
    const auto requirements = ShopProgress::CheckedRequirements(type, count);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = shopItemTemplate.Instantiate(&page->transform());
        auto* item = go ? go->GetComponent<ShopItem>() : nullptr;
        // One bad tile ends the page before PlaceTiles, since the remaining tiles would come from
        // the same template.
        if (!item) {
            engine::Log::Error("Shop: the tile template has no ShopItem");
            return;
        }
        go->SetName(fmt::format("Shop{}{}", Components::ShopTypeName(type), i));
        item->id = i;
        if (auto* image = item->icon.get()) image->sprite = IconOf(*game, type, i);
        item->type = type;
        item->services = services;
        // A skin without an entry keeps the unlock type and value that the instantiated tile came
        // with.
        if (auto it = requirements.find(i); it != requirements.end()) {
            item->unlockType = it->second.type;
            item->value = it->second.value;
        }
        // Called once id, icon, type, services and unlock terms are set, so it works on the final
        // values. A new field it needs must be filled in above this call.
        item->InitButton();
        engine::Ref<PopupShop> self = this;
        item->SelectCallback = [self](ShopItem* tile) {
            if (auto* shop = self.get()) shop->HandleClickShopItem(tile);
        };
        // The tile can refuse on its own; this gives the same answer as the balance check in
        // HandleClickShopItem.
        item->RefusedCallback = [self](ShopItem* tile) {
            if (auto* shop = self.get()) shop->AnswerUnaffordable(tile);
        };
        _shopItems.emplace_back(item);
    }
    PlaceTiles(*page);
}

void PopupShop::PlaceTiles(engine::GameObject& page) {
    // Rows of tileColumns from the top, each row centred.
    std::vector<engine::ui::RectTransform*> tiles;
    // Tiles are taken in child order, which is catalogue order as BuildPage adds them. Children
    // without a ShopItem are left alone and take up no cell.
    for (int i = 0; i < page.transform().childCount(); ++i)
        if (auto* rt = page.transform().GetChild(i)->gameObject().GetComponent<engine::ui::RectTransform>())
            if (rt->gameObject().GetComponent<ShopItem>()) tiles.push_back(rt);
    // At least one column, because the value is used as a divisor.
    const int columns = std::max(1, tileColumns);
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::ui::RectTransform* rt = tiles[i];
        const int row = static_cast<int>(i) / columns;
        // The last row may be short, and its own count is what centres it. With 3 columns and 5
        // tiles, row 1 holds min(3, 5 - 3) = 2.
        const int inRow = std::min<int>(columns, static_cast<int>(tiles.size()) - row * columns);
        const int col = static_cast<int>(i) % columns;
        const engine::Vec2 size = rt->sizeDelta;
        rt->SetAnchor({0.5f, 1});
        rt->pivot = {0.5f, 1};
        // Offset of the tile's centre from the page's middle. With width 200 and spacing 20, a
        // full row of three gives -220, 0 and 220, and a row of two gives -110 and 110. The tile's
        // own size sets the step, so the grid is even only if the tiles are equally large.
        const float x = (col - (inRow - 1) / 2.f) * (size.x + tileSpacing.x);
        const float y = -row * (size.y + tileSpacing.y);
        rt->SetAnchoredPosition({x, y});
    }
}

// Looks a tile up by kind and id, since ids repeat between kinds. Gives null when no live tile
// matches, so callers must check.
PopupShop::ShopItem* PopupShop::Item(ShopType type, int id) const {
    for (const auto& ref : _shopItems)
        if (auto* item = ref.get(); item && item->type == type && item->id == id) return item;
    return nullptr;
}

void PopupShop::Show() {
    if (auto* box = gemBox.get()) box->UpdateGemText();
    PopupBase::Show();
    UpdateAllStates();
}

void PopupShop::UpdateAllStates() {
    for (const auto& ref : _shopItems)
        if (auto* item = ref.get()) item->UpdateState();
}

void PopupShop::ReloadAllItem(ShopType shopType) {
    for (const auto& ref : _shopItems)
        if (auto* item = ref.get(); item && item->type == shopType) item->InitButton();
}

Puzzle::GameController* PopupShop::BoardOf(const GameServices* services) {
    auto* main = services ? services->main.get() : nullptr;
    return main ? main->Game.get() : nullptr;
}

Puzzle::GameController* PopupShop::Board() const { return BoardOf(services); }

void PopupShop::HandleClickShopItem(ShopItem* shopItem) {
    if (!shopItem) return;
    const ShopType type = shopItem->type;
    const int id = shopItem->id;
    if (shopItem->isOwned) {
        // ApplyLook is not given the id, so the choice has to be recorded before the tiles and the
        // board are refreshed.
        ShopProgress::Select(type, id);
        ReloadAllItem(type);
        ShopProgress::ApplyLook(type, Board());
        return;
    }
    // Checked only now because choosing an owned skin needs no wallet or ads.
    if (!services) return;
    if (shopItem->unlockType == UnlockType::Video) {
        auto* b = shopItem->button.get();
        // The reward comes back through a callback, when the shop may be gone. It therefore
        // captures a Ref, the kind, the id and the requirement by value, and no tile pointer. The
        // services are captured as a plain pointer and must outlive the request.
        engine::Ref<PopupShop> self = this;
        const int requirement = shopItem->value;
        const GameServices* given = services;
        services->rewarded->Request({fmt::format("Unlock{}{}", Components::ShopTypeName(type), id),
                                     b ? b->gameObject().GetComponent<ButtonAd>() : nullptr,
                                     [self, given, type, id, requirement] {
                                         OnVideoRewarded(self.get(), given, type, id, requirement);
                                     }});
        return;
    }

    const int price = shopItem->value;
    // A balance equal to the price is enough: at price 100, 99 gems are refused and 100 go on to
    // Buy.
    if (services->wallet->Balance() < price) {
        AnswerUnaffordable(shopItem);
        return;
    }
    // The spend record and the grant travel with the payment as its callback, so they are not
    // repeated after the call. Buy can still refuse, and then no tile changes.
    const bool bought = services->wallet->Buy(price, [this, type, id, price] {
        if (auto* analytics = Analytics(services))
            analytics->LogEconomySpend(fmt::format("Unlock{}{}", Components::ShopTypeName(type), id), "Gem", price);
        ShopProgress::Grant(type, id);
    });
    if (!bought) return;
    if (auto* box = gemBox.get()) box->UpdateGemTween(0.5f);
    PurchaseSuccess(shopItem);
    // PurchaseSuccess reloads only the bought kind, but the spent gems count for all three pages.
    UpdateAllStates();
    // The rebuilt tile of the same skin plays the moment.
    if (ShopItem* tile = Item(type, id)) tile->PlayUnlock();
}

std::string PopupShop::UnaffordableText(bool adsOn) {
    // The gem video is the complete popup's offer; it exists only where the game shows ads.
    if (adsOn)
        return "Not enough gems\nWin levels, or watch a video when a level is complete, to earn more";
    return "Not enough gems\nWin levels to earn more";
}

void PopupShop::AnswerUnaffordable(ShopItem* shopItem) {
    if (!shopItem) return;
    // Without services or a popup host no alert appears. The config is read only once services is
    // known to be set.
    if (auto* popups = services ? services->Popups() : nullptr) popups->ShowAlert(UnaffordableText(services->config->EnableAds));
}

// Does not rely on a live shop: a null shop still gets the video logged and counted, and a granted
// skin still reaches the board.
void PopupShop::OnVideoRewarded(PopupShop* shop, const GameServices* services, ShopType type, int id,
                                int requirement) {
    const std::string typeName = Components::ShopTypeName(type);
    if (auto* analytics = Analytics(services)) analytics->LogWatchVideoAd(typeName, fmt::format("Unlock{}{}", typeName, id));
    const bool granted = ShopProgress::AddVideo(type, id, requirement);
    if (granted) {
        if (shop) {
            if (ShopItem* tile = shop->Item(type, id)) {
                // PurchaseSuccess already reloads the tiles and applies the look, hence the early
                // return. The tile is looked up again afterwards rather than reusing the old
                // pointer.
                shop->PurchaseSuccess(tile);
                if (ShopItem* rebuilt = shop->Item(type, id)) rebuilt->PlayUnlock();
                return;
            }
            shop->ReloadAllItem(type);
        }
        ShopProgress::ApplyLook(type, BoardOf(services));
        return;
    }
    // More videos are needed, so only this tile's state changes.
    if (shop)
        if (ShopItem* tile = shop->Item(type, id)) tile->UpdateState();
}

// Needs a non-null tile, because the kind is read from it before the null checks in the three
// methods below.
void PopupShop::PurchaseSuccess(ShopItem* shopItem) {
    switch (shopItem->type) {
        case ShopType::Background: PurchaseBackgroundSuccess(shopItem); break;
        case ShopType::BirdSkin: PurchaseBirdSkinSuccess(shopItem); break;
        case ShopType::Branch: PurchaseBranchSuccess(shopItem); break;
    }
}

// The three grants differ only in the kind; the records are already written by the caller when
// a payment came with them, and writing them again changes nothing.
void PopupShop::PurchaseBackgroundSuccess(ShopItem* shopItem) {
    if (!shopItem) return;
    // Grant comes before the reload and the look, as neither of those is told which skin was
    // unlocked.
    ShopProgress::Grant(ShopType::Background, shopItem->id);
    ReloadAllItem(ShopType::Background);
    ShopProgress::ApplyLook(ShopType::Background, Board());
}

void PopupShop::PurchaseBirdSkinSuccess(ShopItem* shopItem) {
    if (!shopItem) return;
    ShopProgress::Grant(ShopType::BirdSkin, shopItem->id);
    ReloadAllItem(ShopType::BirdSkin);
    ShopProgress::ApplyLook(ShopType::BirdSkin, Board());
}

void PopupShop::PurchaseBranchSuccess(ShopItem* shopItem) {
    if (!shopItem) return;
    ShopProgress::Grant(ShopType::Branch, shopItem->id);
    ReloadAllItem(ShopType::Branch);
    ShopProgress::ApplyLook(ShopType::Branch, Board());
}

}  // namespace Controllers
