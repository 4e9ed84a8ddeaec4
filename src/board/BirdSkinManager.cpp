/*
 * Looks the selected skin up anew on each call, so a changed selection needs no notification here.
 */
#include "board/BirdSkinManager.h"

#include "board/SkinSelection.h"
#include "data/DataManager.h"

namespace Puzzle {

engine::Ref<BirdSkinManager> BirdSkinManager::_instance;

void BirdSkinManager::Awake() { _instance = this; }

void BirdSkinManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

const BirdSkin& BirdSkinManager::Current() const {
    // Static, because the fallback is returned by reference and must outlive the call.
    static const BirdSkin none{nullptr, "default"};
    const BirdSkin* skin = SelectSkin(skins, _records.SaveGameData.selectedBirdSkin, "BirdSkinManager");
    return skin ? *skin : none;
}

}  // namespace Puzzle
