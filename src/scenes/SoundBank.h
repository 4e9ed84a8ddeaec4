#pragma once
// The game's sounds, synthesised by the game itself: tweets, wing flaps, the click, the win
// jingle, the coin collect and the background music loops. Each clip is made the first time its
// resource name is loaded (mono float samples at 44.1 kHz) and then cached by Resources.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Scenes {

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;

    /// Hooks the bank into Resources, so Resources::LoadAudioClip("Sounds/Win") makes the clip.
    static void Install();
    /// Every resource name the bank makes ("Sounds/Click", "Sounds/Tweet1", ...).
    static const std::vector<std::string>& Names();
    /// Makes the clip for a resource name; null for a name the bank does not know.
    static std::shared_ptr<engine::AudioClip> Generate(const std::string& name);
};

}  // namespace Scenes
