#pragma once
// The stage: the two branch columns, the fly-away anchors, the shuffle overlay and the curtain.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Puzzle {

class Branches;

class LevelBase : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> PanelLoader;
    engine::Ref<Branches> leftBranches;
    engine::Ref<Branches> rightBranches;
    engine::Ref<engine::GameObject> leftFlyingPos;
    engine::Ref<engine::GameObject> rightFlyingPos;
    engine::Ref<engine::GameObject> shuffleOverlay;

    void FadeIn();
    void FadeOut();

    void Start() override;
};

}  // namespace Puzzle
