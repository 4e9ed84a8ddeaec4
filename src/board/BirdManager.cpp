/*
 * Hands out bird templates by id and random tweet and flap clips. The id is an index into birds,
 * so after ShuffleBirds the same id can give a different template.
 */
#include "board/BirdManager.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace Puzzle {

engine::Ref<BirdManager> BirdManager::_instance;

void BirdManager::Awake() { _instance = this; }

void BirdManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

engine::Template BirdManager::GetBird(int id) const {
    if (!HasBird(id)) return {};
    return birds[static_cast<size_t>(id)];
}

namespace {
std::shared_ptr<engine::AudioClip> Pick(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

std::shared_ptr<engine::AudioClip> BirdManager::GetTweet(int /*id*/) const { return Pick(tweeetSounds); }

std::shared_ptr<engine::AudioClip> BirdManager::GetFlap(int /*id*/) const { return Pick(flapSounds); }

void BirdManager::ShuffleBirds() {
    const int count = static_cast<int>(birds.size());
    // Fisher-Yates: slot i swaps with a slot from i to count - 1, itself included. With 3 birds
    // the draws cover 0..2, 1..2, then 2 alone.
    for (int i = 0; i < count; ++i)
        std::swap(birds[static_cast<size_t>(i)], birds[static_cast<size_t>(engine::Random::Range(i, count))]);
}

}  // namespace Puzzle
