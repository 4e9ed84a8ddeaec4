#pragma once
// One audio source per component: a looping or one-shot clip with a volume. The sound goes
// through the current audio backend; the headless one records the latest requests (tests, automation).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) = 0;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void VolumeChanged(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void SourceDestroyed(AudioSource& /*source*/) {}
};

/// Silent; keeps a record of the latest requests.
class HeadlessAudio : public AudioBackend {
public:
    struct Event {
        enum Kind { OneShot, Play, Stop } kind;
        std::string clip;
        float volume;
        bool loop;
        std::uint64_t source;
        double time;      // real time
        double gameTime;  // game time
    };
    /// How many of the latest events are kept; older ones are dropped, so a long run does not
    /// grow the record.
    static constexpr std::size_t kKept = 50;
    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) override;
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void VolumeChanged(AudioSource&) override {}
    bool IsPlaying(const AudioSource& source) const override;
    void SourceDestroyed(AudioSource& source) override;

    /// The latest events (at most kKept), oldest first.
    const std::deque<Event>& events() const { return events_; }
    int Count(Event::Kind kind) const;
    void Clear() {
        events_.clear();
        lastPlay_.clear();
    }

private:
    void Record(Event e);
    std::deque<Event> events_;
    // Each source's latest Play or Stop: whether it is playing, however old that event is.
    std::map<std::uint64_t, Event> lastPlay_;
};

class Audio {
public:
    /// The backend in use; a HeadlessAudio until one is set.
    static AudioBackend& backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend as the headless recorder, or null.
    static HeadlessAudio* headless();
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    void Awake() override;
    void OnDestroy() override;

private:
    float volume_ = 1;
};

}  // namespace engine
