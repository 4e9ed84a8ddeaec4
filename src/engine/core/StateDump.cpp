/*
 * Keeps one process-wide table of provider functions keyed by member name and, on request, calls
 * them in key order to fill one JSON object. Each registration gets its own id from a rising
 * counter, so a removal concerns one registration and not whatever now holds the key.
 */
#include "engine/core/StateDump.h"

#include <cmath>
#include <map>

namespace engine {

namespace {
struct Entry {
    int id;
    StateDump::Provider provider;
};
std::map<std::string, Entry>& providers() {
    static std::map<std::string, Entry> map;
    return map;
}
int g_nextId = 1;
}  // namespace

int StateDump::Add(const std::string& key, Provider provider) {
    const int id = g_nextId++;
    providers()[key] = {id, std::move(provider)};
    return id;
}

void StateDump::Remove(int id) {
    // After a second Add under the same key the first id matches nothing, so a late Remove by the
    // earlier owner leaves the newer provider in place.
    std::erase_if(providers(), [id](const auto& kv) { return kv.second.id == id; });
}

Json StateDump::Collect() {
    Json out = Json::object();
    // A copy: a provider may add or remove providers.
    const auto list = providers();
    for (const auto& [key, entry] : list) {
        if (!entry.provider) continue;
        Json value = entry.provider();
        if (!value.is_null()) out[key] = std::move(value);
    }
    return out;
}

Json StateDump::RectValue(float x, float y, float width, float height) {
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    return Json::array({round(x), round(y), round(width), round(height)});
}

}  // namespace engine
