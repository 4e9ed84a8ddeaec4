/*
 * Finds resource files under one root folder and loads them as text or parsed JSON. The root is
 * settled on first use unless SetRoot came earlier, and setting it clears the registered caches,
 * whose contents may come from the old folder. Caches enter and leave the shared list through
 * their base class constructor and destructor.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    fs::path root;
    bool rootSet = false;
};
ResourceState& state() {
    static ResourceState s;
    return s;
}
// Finished before the first cache's constructor is, so it outlives caches that are static objects
// themselves.
std::vector<ResourceCacheBase*>& caches() {
    static std::vector<ResourceCacheBase*> all;
    return all;
}
}  // namespace

ResourceCacheBase::ResourceCacheBase() { caches().push_back(this); }

ResourceCacheBase::~ResourceCacheBase() { std::erase(caches(), this); }

void Resources::SetRoot(const fs::path& root) {
    state().root = root;
    state().rootSet = true;
    for (ResourceCacheBase* cache : caches()) cache->Clear();
}

fs::path Resources::DefaultRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
#ifdef ROOST_INSTALLED_ASSETS
        // An installed copy keeps its resources under the data folder of its prefix.
        const fs::path installed = exe.parent_path() / ROOST_INSTALLED_ASSETS;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
#endif
    }
    // Read only when no folder was found from the executable's path; an empty variable counts as
    // unset.
    if (const char* env = std::getenv("ROOST_ASSETS"); env && *env) return env;
    return "assets";
}

const fs::path& Resources::root() {
    if (!state().rootSet) SetRoot(DefaultRoot());
    return state().root;
}

std::optional<fs::path> Resources::Find(const std::string& path, std::initializer_list<const char*> extensions) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;  // stay inside assets/
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path candidate = root() / (path + ext);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The first match wins: "a" tries a, a.json, then a.txt, so a.json hides a.txt.
    auto file = Find(path, {"", ".json", ".txt"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file inserts nothing and sets failbit on ss, but str() still returns an empty
    // string, not a missing resource.
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
    auto text = LoadText(path);
    if (!text) {
        Log::Error("Resource not found: " + path);
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("Resource " + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

void Resources::UnloadUnusedAssets() {
    // Caches must not be created or destroyed from DropUnused, since that would change the list
    // during the loop.
    for (ResourceCacheBase* cache : caches()) cache->DropUnused();
}

}  // namespace engine
