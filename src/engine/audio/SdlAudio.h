#pragma once
// The real audio backend (SDL_mixer): each source plays its looping or single clip on a mixer
// channel of its own, one-shots take any free channel. Generated clips (float samples) are
// converted to the mixer's format once and kept with the clip. A clip made on demand is made
// and converted on a worker thread, its float samples never kept: a source that plays it counts
// as playing at once and is heard from the first frame after it is ready.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <vector>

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
    /// The clip's mixer chunk; null while a clip made on demand is still being made.
    void* Chunk(const std::shared_ptr<AudioClip>& clip);
    /// Hands finished clips to their chunks and starts the sources waiting for them.
    void Poll();
    struct Playing {
        int channel;
        std::shared_ptr<AudioClip> clip;
    };
    std::map<std::uint64_t, Playing> sources_;
    struct Making {
        std::shared_ptr<AudioClip> clip;
        std::future<std::vector<std::int16_t>> pcm;  // in the mixer's format
    };
    std::vector<Making> making_;
    std::map<std::uint64_t, AudioSource*> waiting_;  // sources whose clip is being made
    int pollId_ = 0;
    int frequency_ = 44100;
    int channels_ = 2;
};

}  // namespace engine
