#include "data/GameConfig.h"

#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "data/RecordFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

template <>
struct record_fields::Codec<Consts::UnlockRequirementDictionary> {
    static engine::Json Write(const Consts::UnlockRequirementDictionary& dict);
    static void Read(const engine::Json& obj, const char* key, Consts::UnlockRequirementDictionary& dict, Problems& problems);
};

namespace Consts {

namespace {

std::unique_ptr<GameConfig>& shared() {
    static std::unique_ptr<GameConfig> instance;
    return instance;
}

// The two parallel lists of a SerializedDictionary, each requirement a {type, value} object.
constexpr const char* kKeys = "keyData";
constexpr const char* kValues = "valueData";
constexpr const char* kType = "type";
constexpr const char* kValue = "value";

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

void GameConfig::ResetInstance() { shared().reset(); }

auto GameConfig::Fields() {
    using record_fields::Field;
    using C = GameConfig;
    return std::tuple{
        Field{"gemGiftFirstOpen", &C::gemGiftFirstOpen},
        Field{"gemWinLevel", &C::gemWinLevel},
        Field{"gemMultiplyByWatchAd", &C::gemMultiplyByWatchAd},
        Field{"EnableTime", &C::EnableTime},
        Field{"TimeConfig", &C::TimeConfig},
        Field{"TimeInterval", &C::TimeInterval},
        Field{"levelUnlockChallenge", &C::levelUnlockChallenge},
        Field{"CustomClassicLevel", &C::CustomClassicLevel},
        Field{"CustomChallengeLevel", &C::CustomChallengeLevel},
        Field{"SwapBranchEachLevel", &C::SwapBranchEachLevel},
        Field{"RandomBirdEachLevel", &C::RandomBirdEachLevel},
        Field{"LevelForSkipHelper", &C::LevelForSkipHelper},
        Field{"LevelForUndoHelper", &C::LevelForUndoHelper},
        Field{"LevelForBranchHelper", &C::LevelForBranchHelper},
        Field{"LevelForShuffleHelper", &C::LevelForShuffleHelper},
        Field{"FreeBranch", &C::FreeBranch},
        Field{"FreeShuffle", &C::FreeShuffle},
        Field{"FreeUndo", &C::FreeUndo},
        Field{"BackgroundManagerConfig", &C::BackgroundManagerConfig},
        Field{"BranchManagerConfig", &C::BranchManagerConfig},
        Field{"BirdSkinManagerConfig", &C::BirdSkinManagerConfig},
    };
}

engine::Json GameConfig::ToJson() const { return record_fields::ToJson(*this, Fields()); }

GameConfig GameConfig::FromJson(const engine::Json& j) {
    GameConfig c;
    if (!j.is_object()) {
        engine::Log::Error("GameConfig asset is not a JSON object; using the built-in defaults");
        return c;
    }
    record_fields::Problems p;
    record_fields::FromJson(j, c, Fields(), p);
    for (const auto& problem : p) engine::Log::Warning("GameConfig asset: " + problem);
    return c;
}

}  // namespace Consts

using Consts::UnlockRequirementDictionary;

engine::Json record_fields::Codec<UnlockRequirementDictionary>::Write(const UnlockRequirementDictionary& dict) {
    UnlockRequirementDictionary copy = dict;
    copy.OnBeforeSerialize();
    engine::Json values = engine::Json::array();
    for (const auto& r : copy.values()) values.push_back(engine::Json{{Consts::kType, static_cast<int>(r.type)}, {Consts::kValue, r.value}});
    return engine::Json{{Consts::kKeys, copy.keys()}, {Consts::kValues, values}};
}

// Any fault leaves the whole dictionary as it was and names the first one.
void record_fields::Codec<UnlockRequirementDictionary>::Read(const engine::Json& obj, const char* key, UnlockRequirementDictionary& dict,
                                                             Problems& problems) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    Problems inner;
    std::vector<int> keys;
    std::vector<Components::UnlockRequirement> values;
    if (it->is_object()) {
        json_fields::Read(*it, Consts::kKeys, keys, inner);
        if (auto v = it->find(Consts::kValues); v != it->end() && v->is_array()) {
            for (const auto& item : *v) {
                int type = 0, value = 0;
                if (!item.is_object()) {
                    inner.push_back(fmt::format("{} entry is not an object", Consts::kValues));
                    break;
                }
                json_fields::Read(item, Consts::kType, type, inner);
                json_fields::Read(item, Consts::kValue, value, inner);
                if (type != 0 && type != 1) inner.push_back(fmt::format("unlock type {} is unknown", type));
                values.emplace_back(static_cast<Components::UnlockType>(type), value);
            }
        } else if (v != it->end()) {
            inner.push_back(fmt::format("{} is not a list", Consts::kValues));
        }
    } else {
        inner.push_back("not an object");
    }
    if (!inner.empty()) {
        problems.push_back(fmt::format("member \"{}\": {}", key, inner.front()));
        return;
    }
    dict.SetLists(std::move(keys), std::move(values));
    dict.OnAfterDeserialize();
}
