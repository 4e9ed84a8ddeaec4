/*
 * Draws a background's clip afresh on each call, so the same one can come up twice running.
 */
#include "board/BackgroundSkin.h"

#include "engine/core/Runtime.h"

namespace Puzzle {

std::shared_ptr<engine::AudioClip> BackgroundSkin::RandomBackgroundMusic() const {
    // An empty list has no valid index to draw.
    if (backgroundMusics.empty()) return nullptr;
    return backgroundMusics[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(backgroundMusics.size())))];
}

}  // namespace Puzzle
