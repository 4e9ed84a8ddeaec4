/*
 * Runs the stage curtain: FadeIn turns it opaque and fades it away to reveal the stage, and
 * FadeOut brings it back up.
 */
#include "board/LevelBase.h"

#include "board/Branches.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace Puzzle {

namespace {
constexpr engine::Color kCurtain{0.99f, 0.99f, 0.96f, 1};
}

void LevelBase::Start() {
    if (PanelLoader) PanelLoader->gameObject().SetActive(false);
    FadeIn();
}

void LevelBase::FadeIn() {
    if (!PanelLoader) return;
    engine::SpriteRenderer& curtain = *PanelLoader;
    curtain.gameObject().SetActive(true);
    curtain.color = kCurtain.WithAlpha(1);
    // Stops a fade still running on the curtain, so two tweens don't drive its alpha.
    engine::Tweens::Kill(&curtain);
    // The callback tests this reference because the curtain may be destroyed during the half
    // second.
    engine::Ref<engine::SpriteRenderer> ref(&curtain);
    engine::FadeSprite(curtain, 0, 0.5f).OnComplete([ref] {
        if (ref) ref->gameObject().SetActive(false);
    });
}

void LevelBase::FadeOut() {
    if (!PanelLoader) return;
    engine::SpriteRenderer& curtain = *PanelLoader;
    curtain.gameObject().SetActive(true);
    curtain.color = kCurtain.WithAlpha(0);
    engine::Tweens::Kill(&curtain);
    engine::FadeSprite(curtain, 1, 0.1f);
}

}  // namespace Puzzle
