/*
 * Passes play, stop and volume requests from audio sources to one shared backend, and implements
 * the silent backend that records them. The recorder keeps a short queue of recent events for
 * inspection, and separately each source's latest Play or Stop, from which IsPlaying works out its
 * answer by the clock.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& backendSlot() {
    // Built on first use, so sources can play before a backend is set. SetBackend replaces a null
    // argument with a silent backend, which keeps the dereference in backend() valid.
    static std::unique_ptr<AudioBackend> b = std::make_unique<HeadlessAudio>();
    return b;
}
}  // namespace

AudioBackend& Audio::backend() { return *backendSlot(); }
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<HeadlessAudio>();
}
HeadlessAudio* Audio::headless() { return dynamic_cast<HeadlessAudio*>(backendSlot().get()); }

static double Now() { return Runtime::Exists() ? Runtime::Get().realTime : 0; }
static double GameNow() { return Runtime::Exists() ? Runtime::Get().gameTime : 0; }

void HeadlessAudio::Record(Event e) {
    // One-shots are left out so that they do not alter whether the source's own clip counts as
    // playing. The copy must be made before the event is moved into the queue.
    if (e.kind != Event::OneShot) lastPlay_[e.source] = e;
    events_.push_back(std::move(e));
    while (events_.size() > kKept) events_.pop_front();
}

void HeadlessAudio::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) {
    Record({Event::OneShot, clip ? clip->name : "", volume, false, source.GetInstanceID(), Now(), GameNow()});
}

void HeadlessAudio::Play(AudioSource& source) {
    Record({Event::Play, source.clip ? source.clip->name : "", source.volume(), source.loop, source.GetInstanceID(),
            Now(), GameNow()});
}

void HeadlessAudio::Stop(AudioSource& source) {
    Record({Event::Stop, source.clip ? source.clip->name : "", source.volume(), source.loop, source.GetInstanceID(),
            Now(), GameNow()});
}

bool HeadlessAudio::IsPlaying(const AudioSource& source) const {
    // The last Play or Stop of this source decides.
    const auto it = lastPlay_.find(source.GetInstanceID());
    if (it == lastPlay_.end() || it->second.kind == Event::Stop) return false;
    if (it->second.loop) return true;
    const float len = source.clip ? source.clip->length : 0;
    // A 2-second clip started at real time 10 counts as playing until just before 12. Without a
    // clip the length is 0, so the answer is false.
    return Now() < it->second.time + len;
}

void HeadlessAudio::SourceDestroyed(AudioSource& source) { lastPlay_.erase(source.GetInstanceID()); }

int HeadlessAudio::Count(Event::Kind kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](auto& e) { return e.kind == kind; }));
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    Audio::backend().VolumeChanged(*this);
}

void AudioSource::Play() {
    if (!clip) return;
    Audio::backend().Play(*this);
}

void AudioSource::Stop() { Audio::backend().Stop(*this); }

bool AudioSource::isPlaying() const { return Audio::backend().IsPlaying(*this); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // A scale of 0.5 on a source at volume 0.8 is sent as 0.4.
    Audio::backend().PlayOneShot(*this, oneShot, volumeScale * volume_);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Audio::backend().SourceDestroyed(*this); }

}  // namespace engine
