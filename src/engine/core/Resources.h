#pragma once
// Packaged resources by path from assets/ ("Sounds/Click", "levels/ClassicLevelQGD"): texts and
// JSON data assets here; sprites (render/Sprites.h) and sound clips (audio/AudioClips.h) keep a
// ResourceCache each. Paths leave out the file extension; the first matching file wins.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"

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
    /// Drops cached assets nobody holds any more.
    static void UnloadUnusedAssets();
};

/// Every ResourceCache, so that a new root forgets what was loaded from the old one and
/// UnloadUnusedAssets reaches every kind of asset.
class ResourceCacheBase {
public:
    ResourceCacheBase();
    virtual ~ResourceCacheBase();
    ResourceCacheBase(const ResourceCacheBase&) = delete;
    ResourceCacheBase& operator=(const ResourceCacheBase&) = delete;
    virtual void Clear() = 0;
    virtual void DropUnused() = 0;
};

/// Loaded assets of one kind by resource path.
template <class T>
class ResourceCache final : public ResourceCacheBase {
public:
    std::shared_ptr<T> Find(const std::string& path) const {
        auto it = items_.find(path);
        return it == items_.end() ? nullptr : it->second;
    }
    void Put(const std::string& path, std::shared_ptr<T> item) { items_[path] = std::move(item); }
    void Clear() override { items_.clear(); }
    void DropUnused() override {
        std::erase_if(items_, [](const auto& kv) { return kv.second.use_count() == 1; });
    }

private:
    std::map<std::string, std::shared_ptr<T>> items_;
};

}  // namespace engine
