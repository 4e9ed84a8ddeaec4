#pragma once
// Catalogue of branch styles; the current template follows the player's selection.
#include <vector>

#include "board/BranchSkin.h"
#include "engine/core/Component.h"

class DataManager;

namespace Puzzle {

class BranchManager : public engine::Component {
public:
    /// The selection is read from `records`' saved game, which must outlive the catalogue.
    explicit BranchManager(const DataManager& records) : _records(records) {}

    static engine::Ref<BranchManager> _instance;
    static BranchManager* Instance() { return _instance.get(); }

    std::vector<BranchSkin> skins;

    /// The branch template of the selected style; empty when the catalogue is.
    engine::Template Current() const;

    void Awake() override;
    void OnDestroy() override;

private:
    const DataManager& _records;
};

}  // namespace Puzzle
