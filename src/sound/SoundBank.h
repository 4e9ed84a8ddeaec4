#pragma once
// The game's sounds, synthesised by the game itself: tweets, wing flaps, the click, the win
// jingle, the coin collect and the background music loops. Each effect is made the first time
// its resource name is loaded (mono float samples at 44.1 kHz) and then cached by AudioClips; a
// music loop loads as a clip made on demand (AudioClip::make), made when it first plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Sound {

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;

    /// Hooks the bank into AudioClips, so AudioClips::Load("Sounds/Win") makes the clip.
    static void Install();
    /// Every resource name the bank makes ("Sounds/Click", "Sounds/Tweet1", ...).
    static const std::vector<std::string>& Names();
    /// Makes the clip for a resource name, samples and all; null for a name the bank does not know.
    static std::shared_ptr<engine::AudioClip> Generate(const std::string& name);
    /// The clip AudioClips loads for the name: Generate's, except that a music loop's samples are
    /// made on demand.
    static std::shared_ptr<engine::AudioClip> Load(const std::string& name);

    /// How loud 44.1 kHz mono samples are while they sound, in dBFS: the mean power of their
    /// 10 ms blocks above -50 dBFS, so silence around a one-shot does not make it read quieter;
    /// kSilent when no block sounds.
    static constexpr double kSilent = -200;
    static double GatedLoudness(const std::vector<float>& s);
};

}  // namespace Sound
