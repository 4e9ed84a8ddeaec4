#pragma once
// Catalogue of bird skins; the current one follows the player's selection.
#include <vector>

#include "board/BirdSkin.h"
#include "engine/core/Component.h"

namespace Puzzle {

class BirdSkinManager : public engine::Component {
public:
    static engine::Ref<BirdSkinManager> _instance;
    static BirdSkinManager* Instance() { return _instance.get(); }

    std::vector<BirdSkin> skins;

    const BirdSkin& Current() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Puzzle
