/*
 * Passes a changed selection on to the running board and counts the skins in its catalogues; both
 * functions accept a null board.
 */
#include "shop/ShopProgress.h"

#include "board/BackgroundManager.h"
#include "board/BirdSkinManager.h"
#include "board/BranchManager.h"
#include "board/GameController.h"

namespace Components {

void ShopProgress::ApplyLook(ShopType type, Puzzle::GameController* game) {
    if (type == ShopType::Background) {
        if (auto* backgrounds = game ? game->Services().backgrounds.get() : nullptr) backgrounds->Reload();
        return;
    }
    // Backgrounds have returned by now, so they reload even when no level is being played.
    if (!game || !game->IsPlaying()) return;
    if (type == ShopType::Branch) game->UpdateBranchSkin();
    else game->UpdateBirdSkin();
}

int ShopProgress::CatalogueSize(ShopType type, const Puzzle::GameController* game) {
    if (!game) return 0;
    const auto& looks = game->Services();
    switch (type) {
        case ShopType::BirdSkin: return looks.birdSkins ? static_cast<int>(looks.birdSkins->skins.size()) : 0;
        case ShopType::Branch: return looks.branches ? static_cast<int>(looks.branches->skins.size()) : 0;
        // Backgrounds share the return below, which keeps a value on every path through the
        // function.
        case ShopType::Background: break;
    }
    return looks.backgrounds ? static_cast<int>(looks.backgrounds->backgrounds.size()) : 0;
}

}  // namespace Components
