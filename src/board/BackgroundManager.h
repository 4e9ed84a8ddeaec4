#pragma once
// Catalogue of backgrounds: shows the selected one and starts its music.
#include <vector>

#include "board/BackgroundSkin.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

class DataManager;

namespace Puzzle {

class BackgroundManager : public engine::Component {
public:
    /// The selection is read from `records`' saved game, which must outlive the catalogue.
    explicit BackgroundManager(const DataManager& records) : _records(records) {}

    static engine::Ref<BackgroundManager> _instance;
    static BackgroundManager* Instance() { return _instance.get(); }

    std::vector<BackgroundSkin> backgrounds;
    engine::Ref<engine::SpriteRenderer> backgroundImage;
    /// The pictures of the background shown: the tall one (also put on backgroundImage) and the
    /// wide one, for whoever fits the picture to the window.
    std::shared_ptr<engine::Sprite> shownTall, shownWide;

    const BackgroundSkin& Current() const;
    void Reload();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const DataManager& _records;
};

}  // namespace Puzzle
