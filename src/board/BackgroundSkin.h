#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

namespace Puzzle {

/// A background of the shop: its tile picture, the full-screen pictures (tall, and wide for
/// windows at least as wide as they are tall; none: the tall one everywhere) and its music.
struct BackgroundSkin {
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Sprite> background;
    std::shared_ptr<engine::Sprite> backgroundWide;
    std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusics;

    /// A clip drawn uniformly from backgroundMusics; null when there is none.
    std::shared_ptr<engine::AudioClip> RandomBackgroundMusic() const;
};

}  // namespace Puzzle
