#pragma once
// Sound clips by resource path: a registered clip first, else a WAV or OGG file from the
// resources (kept until the root changes or nobody holds it at UnloadUnusedAssets), else what
// the provider makes (the game's generated sounds hook in there, made once and kept the same way).
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    using Provider = std::function<std::shared_ptr<AudioClip>(const std::string& path)>;
    /// The clip at a resource path; null (with an error logged) when none is found or made.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip Load answers for this path from now on, whatever the resources hold.
    static void Register(const std::string& path, std::shared_ptr<AudioClip> clip);
    /// Called for a clip path that is neither registered nor a file.
    static void SetProvider(Provider provider);
};

}  // namespace engine
