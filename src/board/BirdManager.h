#pragma once
// The bird catalogue: bird templates by colour id, and the tweet and flap clips.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace Puzzle {

class BirdManager : public engine::Component {
public:
    static engine::Ref<BirdManager> _instance;
    static BirdManager* Instance() { return _instance.get(); }

    std::vector<engine::Template> birds;
    std::vector<std::shared_ptr<engine::AudioClip>> tweeetSounds;
    std::vector<std::shared_ptr<engine::AudioClip>> flapSounds;

    /// The template for colour id `id`; an empty template when there is none.
    engine::Template GetBird(int id) const;
    bool HasBird(int id) const { return id >= 0 && id < static_cast<int>(birds.size()) && birds[static_cast<size_t>(id)]; }
    std::shared_ptr<engine::AudioClip> GetTweet(int id) const;
    std::shared_ptr<engine::AudioClip> GetFlap(int id) const;
    void ShuffleBirds();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Puzzle
