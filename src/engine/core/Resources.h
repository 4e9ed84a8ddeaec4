#pragma once
// Packaged resources by path from assets/ ("Sounds/Click", "levels/ClassicLevelQGD"): texts,
// JSON data assets, sprites and sound clips. Paths leave out the file extension; the first
// matching file wins. Generated sounds are registered under their resource names.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/render/Sprite.h"

namespace engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    /// assets/ next to the executable, else the ROOST_ASSETS environment variable.
    static std::filesystem::path DefaultRoot();

    /// The file for a resource path, trying the extensions in order ("" means as given).
    static std::optional<std::filesystem::path> Find(const std::string& path,
                                                     std::initializer_list<const char*> extensions);
    static std::optional<std::string> LoadText(const std::string& path);
    /// A JSON data asset; nothing (with an error logged) when missing or malformed.
    static std::optional<Json> LoadJson(const std::string& path);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);

    static void RegisterAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip);
    /// Called for a clip path that is neither registered nor a file (sound generators hook here).
    static void SetAudioClipProvider(std::function<std::shared_ptr<AudioClip>(const std::string&)> provider);
    /// Drops cached assets nobody holds any more.
    static void UnloadUnusedAssets();
};

}  // namespace engine
