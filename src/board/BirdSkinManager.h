#pragma once
// Catalogue of bird skins; the current one follows the player's selection.
#include <vector>

#include "board/BirdSkin.h"
#include "engine/core/Component.h"

class DataManager;

namespace Puzzle {

class BirdSkinManager : public engine::Component {
public:
    /// The selection is read from `records`' saved game, which must outlive the catalogue.
    explicit BirdSkinManager(const DataManager& records) : _records(records) {}

    static engine::Ref<BirdSkinManager> _instance;
    static BirdSkinManager* Instance() { return _instance.get(); }

    std::vector<BirdSkin> skins;

    const BirdSkin& Current() const;

    void Awake() override;
    void OnDestroy() override;

private:
    const DataManager& _records;
};

}  // namespace Puzzle
