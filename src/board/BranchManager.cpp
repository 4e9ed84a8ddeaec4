/*
 * Reads the saved branch selection at each request and keeps no current style of its own.
 */
#include "board/BranchManager.h"

#include "board/SkinSelection.h"
#include "data/DataManager.h"

namespace Puzzle {

engine::Ref<BranchManager> BranchManager::_instance;

void BranchManager::Awake() { _instance = this; }

void BranchManager::OnDestroy() {
    // A later Awake may have replaced this instance; its registration must survive.
    if (_instance.get() == this) _instance.reset();
}

engine::Template BranchManager::Current() const {
    const BranchSkin* skin = SelectSkin(skins, _records.SaveGameData.selectedBranch, "BranchManager");
    return skin ? skin->branchTemplate : engine::Template{};
}

}  // namespace Puzzle
