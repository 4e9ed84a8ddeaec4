#include "shop/ShopProgress.h"

#include "board/BackgroundManager.h"
#include "board/GameController.h"
#include "flow/MainController.h"

namespace Components {

void ShopProgress::ApplyLook(ShopType type) {
    if (type == ShopType::Background) {
        if (auto* backgrounds = Puzzle::BackgroundManager::Instance()) backgrounds->Reload();
        return;
    }
    auto* main = ::MainController::Instance();
    auto* game = main ? main->Game.get() : nullptr;
    if (!game || !game->IsPlaying()) return;
    if (type == ShopType::Branch) game->UpdateBranchSkin();
    else game->UpdateBirdSkin();
}

}  // namespace Components
