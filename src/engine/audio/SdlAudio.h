#pragma once
// The real audio backend (SDL_mixer): each source plays its looping or single clip on a mixer
// channel of its own, one-shots take any free channel. Generated clips (float samples) are
// converted to the mixer's format once and kept with the clip.
#include <map>
#include <memory>

#include "engine/audio/AudioSource.h"

namespace engine {

class SdlAudio : public AudioBackend {
public:
    /// Null (logged) when there is no audio device; the caller keeps the silent backend.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) override;
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void VolumeChanged(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SourceDestroyed(AudioSource& source) override;

private:
    SdlAudio() = default;
    void* Chunk(const std::shared_ptr<AudioClip>& clip);
    struct Playing {
        int channel;
        std::shared_ptr<AudioClip> clip;
    };
    std::map<std::uint64_t, Playing> sources_;
    int frequency_ = 44100;
    int channels_ = 2;
};

}  // namespace engine
