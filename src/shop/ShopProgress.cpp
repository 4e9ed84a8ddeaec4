#include "shop/ShopProgress.h"

#include "board/BackgroundManager.h"
#include "board/GameController.h"

namespace Components {

void ShopProgress::ApplyLook(ShopType type, Puzzle::GameController* game) {
    if (type == ShopType::Background) {
        if (auto* backgrounds = Puzzle::BackgroundManager::Instance()) backgrounds->Reload();
        return;
    }
    if (!game || !game->IsPlaying()) return;
    if (type == ShopType::Branch) game->UpdateBranchSkin();
    else game->UpdateBirdSkin();
}

}  // namespace Components
