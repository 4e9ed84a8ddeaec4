#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

namespace Puzzle {

/// A background of the shop: its tile picture, the full-screen picture and its music.
struct BackgroundSkin {
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Sprite> background;
    std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusics;

    /// A clip drawn uniformly from backgroundMusics; null when there is none.
    std::shared_ptr<engine::AudioClip> RandomBackgroundMusic() const;
};

}  // namespace Puzzle
