/*
 * Resolves a path to a shared clip, trying registered clips, the cache, the resource files and
 * finally the provider. Files and provided clips enter the cache, so later loads share one object.
 */
#include "engine/audio/AudioClips.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
struct ClipState {
    ResourceCache<AudioClip> loaded;
    std::map<std::string, std::shared_ptr<AudioClip>> registered;
    AudioClips::Provider provider;
};
ClipState& state() {
    // Built on first call, so clips can be registered even during static initialisation.
    static ClipState s;
    return s;
}
}  // namespace

void AudioClips::Register(const std::string& path, std::shared_ptr<AudioClip> clip) {
    state().registered[path] = std::move(clip);
}

// Clips already cached from an earlier provider stay in use.
void AudioClips::SetProvider(Provider provider) { state().provider = std::move(provider); }

std::shared_ptr<AudioClip> AudioClips::Load(const std::string& path) {
    auto& s = state();
    if (auto it = s.registered.find(path); it != s.registered.end()) return it->second;
    if (auto cached = s.loaded.Find(path)) return cached;
    std::shared_ptr<AudioClip> clip;
    if (auto file = Resources::Find(path, {".wav", ".ogg", ""})) {
        clip = std::make_shared<AudioClip>();
        clip->name = path;
        clip->file = file->string();
    } else if (s.provider) {
        clip = s.provider(path);
    }
    // A miss is not cached, so a later Load searches again.
    if (!clip) {
        Log::Error("Audio clip not found: " + path);
        return nullptr;
    }
    s.loaded.Put(path, clip);
    return clip;
}

}  // namespace engine
