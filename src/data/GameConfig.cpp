/*
 * Builds and fills the shared GameConfig. Instance() creates it on first use from the tuning
 * asset, through FromAsset() and FromJson(), while LoadSwitches() and ApplySwitches() change an
 * existing object in place. Both routes read through config_table, which picks the group of values
 * by Source and hands back a list of problems to log.
 */
#include "data/GameConfig.h"

#include <memory>

#include "data/ConfigTable.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Consts {

namespace {

// The function-local static is constructed on the first call, so Instance() does not depend on the
// initialization order of source files.
std::unique_ptr<GameConfig>& shared() {
    static std::unique_ptr<GameConfig> instance;
    return instance;
}

}  // namespace

GameConfig& GameConfig::Instance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<GameConfig>(FromAsset());
    return *instance;
}

GameConfig GameConfig::FromAsset() {
    if (auto json = engine::Resources::LoadJson("GameConfig")) return FromJson(*json);
    engine::Log::Error("GameConfig asset is missing; using the built-in defaults");
    return GameConfig();
}

// Destroys the object, so a reference obtained earlier from Instance() must not be used
// afterwards.
void GameConfig::ResetInstance() { shared().reset(); }

engine::Json GameConfig::ToJson() const { return config_table::Write(config_table::Source::Tuning, *this); }

GameConfig GameConfig::FromJson(const engine::Json& j) {
    GameConfig c;
    if (!j.is_object()) {
        engine::Log::Error("GameConfig asset is not a JSON object; using the built-in defaults");
        return c;
    }
    std::vector<std::string> problems;
    config_table::Read(config_table::Source::Tuning, j, c, problems);
    for (const auto& problem : problems) engine::Log::Warning("GameConfig asset: " + problem);
    return c;
}

void GameConfig::LoadSwitches() {
    if (auto json = engine::Resources::LoadJson("ConfigGame")) ApplySwitches(*json);
    else engine::Log::Warning("ConfigGame.json not found: the built-in switches stay");
}

void GameConfig::ApplySwitches(const engine::Json& j) {
    if (!j.is_object()) {
        engine::Log::Error("ConfigGame.json is not an object: the built-in switches stay");
        return;
    }
    std::vector<std::string> problems;
    // Reads into this object instead of a fresh one, so tuning values already loaded are kept.
    config_table::Read(config_table::Source::Switches, j, *this, problems);
    for (const auto& problem : problems) engine::Log::Error("ConfigGame.json: " + problem);
}

}  // namespace Consts
