/*
 * Plays sounds through SDL_mixer. Play and PlayOneShot both ask Chunk for mixer-ready samples; it
 * converts or loads them on the spot, or starts a job and returns null. Poll, which Open registers
 * with FrameServices, collects finished jobs, stores the result on the clip and calls Play for the
 * sources listed in waiting_. sources_ ties a source to one channel from its first successful Play
 * until SourceDestroyed, and both channel searches respect that tie. The containers have no lock:
 * a job touches none of them, and the other calls must stay on the thread that runs Poll.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/FrameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

// The converted samples live as long as the chunk does.
struct ChunkHolder {
    // Mix_QuickLoad_RAW makes a chunk that points into pcm without copying it, so pcm must not be
    // resized or freed while the chunk exists. The destructor body runs before the members go,
    // which frees the chunk first.
    std::vector<Sint16> pcm;
    Mix_Chunk* chunk = nullptr;
    ~ChunkHolder() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// 0.5 becomes 64 of 128; anything below 0 or above 1 ends at the nearer limit.
int MixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// Resamples (linear) and spreads to the mixer's channels.
std::vector<Sint16> ToMixer(const std::vector<float>& samples, int channels, int frequency, int outFrequency, int outChannels) {
    const int inCh = std::max(1, channels);
    const size_t inFrames = samples.size() / static_cast<size_t>(inCh);
    if (inFrames == 0) return {};
    // Input frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so 100 frames become 200,
    // and output frame 3 sits at 1.5, halfway between inputs 1 and 2.
    const double ratio = static_cast<double>(frequency) / outFrequency;
    const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / ratio);
    std::vector<Sint16> pcm(outFrames * static_cast<size_t>(outChannels));
    for (size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * ratio;
        // At the end both neighbours are the last input frame, so its value is held instead of
        // reading beyond samples.
        const size_t i0 = std::min(inFrames - 1, static_cast<size_t>(at));
        const size_t i1 = std::min(inFrames - 1, i0 + 1);
        const float t = static_cast<float>(at - static_cast<double>(i0));
        for (int c = 0; c < outChannels; ++c) {
            // A mono clip feeds its one channel to each output channel; input channels beyond the
            // output's count are left out.
            const size_t src = static_cast<size_t>(std::min(c, inCh - 1));
            const float a = samples[i0 * static_cast<size_t>(inCh) + src];
            const float b = samples[i1 * static_cast<size_t>(inCh) + src];
            const float v = std::clamp(a + (b - a) * t, -1.f, 1.f);
            pcm[f * static_cast<size_t>(outChannels) + static_cast<size_t>(c)] = static_cast<Sint16>(v * 32767.f);
        }
    }
    return pcm;
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    Uint16 format = 0;
    // The device may have settled on another rate or channel count. ToMixer needs the real ones,
    // since raw chunks are played without conversion.
    Mix_QuerySpec(&a->frequency_, &format, &a->channels_);
    Mix_AllocateChannels(kChannels);
    // A raw pointer will do: the object keeps its address when the unique_ptr moves, and the
    // destructor removes the callback.
    SdlAudio* self = a.get();
    a->pollId_ = FrameServices::Add([self] { self->Poll(); });
    return a;
}

SdlAudio::~SdlAudio() {
    if (pollId_) FrameServices::Remove(pollId_);
    making_.clear();  // waits for the workers
    waiting_.clear();
    // Silences the channels before sources_ lets go of clips whose samples they may be reading.
    Mix_HaltChannel(-1);
    sources_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlAudio::Chunk(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    if (clip->chunk) return static_cast<ChunkHolder*>(clip->chunk.get())->chunk;
    if (clip->samples.empty() && clip->make) {
        // One job per clip, however many calls come while it is being made.
        const bool started = std::any_of(making_.begin(), making_.end(), [&](const Making& m) { return m.clip == clip; });
        if (!started) {
            // Captures copies, so the job needs neither the clip nor this object while it runs.
            auto job = [make = clip->make, ch = clip->channels, hz = clip->frequency, outHz = frequency_, outCh = channels_] {
                return ToMixer(make(), ch, hz, outHz, outCh);
            };
            std::future<std::vector<std::int16_t>> pcm;
            try {
                // Without threads (the web page, whose std::async never returns) it is made at
                // the next poll, on the main loop.
                pcm = std::async(Platform::threads() ? std::launch::async : std::launch::deferred, job);
            } catch (const std::system_error&) {
                pcm = std::async(std::launch::deferred, job);  // no threads here: made at the next poll
            }
            // Holding the clip here keeps it alive until Poll stores the result.
            making_.push_back({clip, std::move(pcm)});
        }
        return nullptr;
    }
    auto holder = std::make_shared<ChunkHolder>();
    if (!clip->samples.empty()) {
        holder->pcm = ToMixer(clip->samples, clip->channels, clip->frequency, frequency_, channels_);
        holder->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(holder->pcm.data()),
                                          static_cast<Uint32>(holder->pcm.size() * sizeof(Sint16)));
    } else if (!clip->file.empty()) {
        holder->chunk = Mix_LoadWAV(clip->file.c_str());
    }
    if (!holder->chunk) {
        Log::Warning("Sound could not be loaded: " + clip->name);
        return nullptr;
    }
    // Bytes over bytes per second, at 2 bytes a sample: 352800 bytes of 44100 Hz stereo last 2
    // seconds. A length already set is kept.
    if (clip->length <= 0)
        clip->length = static_cast<float>(holder->chunk->alen) / static_cast<float>(2 * channels_ * frequency_);
    clip->chunk = holder;
    return holder->chunk;
}

void SdlAudio::Poll() {
    bool ready = false;
    for (auto it = making_.begin(); it != making_.end();) {
        // A deferred job answers deferred rather than timeout, so it falls through and get() runs
        // it here.
        if (it->pcm.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            ++it;
            continue;
        }
        auto holder = std::make_shared<ChunkHolder>();
        holder->pcm = it->pcm.get();
        if (!holder->pcm.empty())
            holder->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(holder->pcm.data()),
                                              static_cast<Uint32>(holder->pcm.size() * sizeof(Sint16)));
        if (holder->chunk) it->clip->chunk = holder;
        else Log::Warning("Sound could not be loaded: " + it->clip->name);
        it = making_.erase(it);
        ready = true;
    }
    if (!ready) return;
    // Sources whose clip is ready (or failed) play now; the rest keep waiting.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        AudioSource* source = it->second;
        const auto& clip = source->clip;
        const bool stillMaking =
            clip && std::any_of(making_.begin(), making_.end(), [&](const Making& m) { return m.clip == clip; });
        if (stillMaking) {
            ++it;
            continue;
        }
        // Erased before Play, which erases the same id itself and would otherwise invalidate the
        // iterator.
        it = waiting_.erase(it);
        if (clip && clip->chunk) Play(*source);
    }
}

void SdlAudio::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) {
    if (source.mute) return;
    // A clip still being made gives null: this shot is dropped, not queued, but later ones can use
    // the result.
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(clip));
    if (!chunk) return;
    // Keep the source's own channel free for its clip.
    int channel = -1;
    for (int c = 0; c < kChannels; ++c) {
        bool reserved = false;
        // A source's channel counts as taken even while it is silent.
        for (const auto& [id, p] : sources_) reserved = reserved || p.channel == c;
        if (!reserved && !Mix_Playing(c)) {
            channel = c;
            break;
        }
    }
    if (channel < 0) return;  // every channel busy: drop it rather than cut a sound off
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::Play(AudioSource& source) {
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(source.clip));
    if (!chunk) {
        if (source.clip && !source.clip->chunk && source.clip->make) waiting_[source.GetInstanceID()] = &source;
        return;
    }
    waiting_.erase(source.GetInstanceID());
    auto it = sources_.find(source.GetInstanceID());
    int channel = it != sources_.end() ? it->second.channel : -1;
    if (channel < 0) {
        // Searches from the top while one-shots search from 0, so the two meet only when channels
        // run short.
        for (int c = kChannels - 1; c >= 0 && channel < 0; --c) {
            bool reserved = false;
            for (const auto& [id, p] : sources_) reserved = reserved || p.channel == c;
            if (!reserved && !Mix_Playing(c)) channel = c;
        }
    }
    if (channel < 0) return;
    // The entry shares ownership of the clip, which keeps the samples alive while the channel
    // reads them.
    sources_[source.GetInstanceID()] = {channel, source.clip};
    Mix_Volume(channel, source.mute ? 0 : MixVolume(source.volume()));
    Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0);
}

void SdlAudio::Stop(AudioSource& source) {
    waiting_.erase(source.GetInstanceID());
    auto it = sources_.find(source.GetInstanceID());
    if (it == sources_.end()) return;
    // The entry stays, so the next Play gets the same channel back.
    Mix_HaltChannel(it->second.channel);
}

void SdlAudio::VolumeChanged(AudioSource& source) {
    auto it = sources_.find(source.GetInstanceID());
    if (it != sources_.end()) Mix_Volume(it->second.channel, source.mute ? 0 : MixVolume(source.volume()));
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
    if (waiting_.contains(source.GetInstanceID())) return true;
    auto it = sources_.find(source.GetInstanceID());
    if (it == sources_.end()) return false;
    const auto* chunk = it->second.clip && it->second.clip->chunk
                            ? static_cast<ChunkHolder*>(it->second.clip->chunk.get())->chunk
                            : nullptr;
    return Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == chunk;
}

void SdlAudio::SourceDestroyed(AudioSource& source) {
    waiting_.erase(source.GetInstanceID());
    auto it = sources_.find(source.GetInstanceID());
    if (it == sources_.end()) return;
    Mix_HaltChannel(it->second.channel);
    sources_.erase(it);
}

}  // namespace engine
