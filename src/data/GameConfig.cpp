#include "data/GameConfig.h"

#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "data/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Consts {

namespace {

using firebase::remote_config::ConfigDefaults;
using firebase::remote_config::FirebaseRemoteConfig;

std::unique_ptr<GameConfig>& shared() {
    static std::unique_ptr<GameConfig> instance;
    return instance;
}

engine::Json WriteRequirements(const UnlockRequirementDictionary& dict) {
    UnlockRequirementDictionary copy = dict;
    copy.OnBeforeSerialize();
    engine::Json values = engine::Json::array();
    for (const auto& r : copy.values())
        values.push_back(engine::Json{{"type", static_cast<int>(r.type)}, {"value", r.value}});
    return engine::Json{{"keyData", copy.keys()}, {"valueData", values}};
}

void ReadRequirements(const engine::Json& obj, const char* name, UnlockRequirementDictionary& dict,
                      json_fields::Problems& problems) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    json_fields::Problems inner;
    std::vector<int> keys;
    std::vector<Components::UnlockRequirement> values;
    if (it->is_object()) {
        json_fields::Read(*it, "keyData", keys, inner);
        if (auto v = it->find("valueData"); v != it->end() && v->is_array()) {
            for (const auto& item : *v) {
                int type = 0, value = 0;
                if (!item.is_object()) {
                    inner.push_back("valueData entry is not an object");
                    break;
                }
                json_fields::Read(item, "type", type, inner);
                json_fields::Read(item, "value", value, inner);
                if (type != 0 && type != 1) inner.push_back(fmt::format("unlock type {} is unknown", type));
                values.emplace_back(static_cast<Components::UnlockType>(type), value);
            }
        } else if (v != it->end()) {
            inner.push_back("valueData is not a list");
        }
    } else {
        inner.push_back("not an object");
    }
    if (!inner.empty()) {
        problems.push_back(fmt::format("member \"{}\": {}", name, inner.front()));
        return;
    }
    dict.SetLists(std::move(keys), std::move(values));
    dict.OnAfterDeserialize();
}

}  // namespace

GameConfig& GameConfig::Instance() {
    auto& instance = shared();
    if (!instance) {
        instance = std::make_unique<GameConfig>();
        if (auto json = engine::Resources::LoadJson("GameConfig")) {
            *instance = FromJson(*json);
        } else {
            engine::Log::Error("GameConfig asset is missing; using the built-in defaults");
        }
    }
    return *instance;
}

void GameConfig::ResetInstance() { shared().reset(); }

ConfigDefaults GameConfig::DefaultConfigs() const {
    return {
        {"gem_gift_first_open", std::int64_t{gemGiftFirstOpen}},
        {"gem_win_level", std::int64_t{gemWinLevel}},
        {"gem_multiply_by_ads", std::int64_t{gemMultiplyByWatchAd}},
        {"level_unlock_challenge", std::int64_t{levelUnlockChallenge}},
        {"custom_classic_level", std::string()},
        {"custom_challenge_level", std::string()},
        {"swap_branch_each_level", SwapBranchEachLevel},
        {"random_bird_each_level", RandomBirdEachLevel},
        {"free_add_branch", std::int64_t{FreeBranch}},
        {"free_shuffle", std::int64_t{FreeShuffle}},
        {"free_undo", std::int64_t{FreeUndo}},
        {"enable_time", EnableTime},
        {"time_interval", std::int64_t{TimeInterval}},
        {"time_config", std::string()},
    };
}

bool GameConfig::UpdateConfigsFromRemote(const FirebaseRemoteConfig& remote) {
    try {
        gemGiftFirstOpen = ToInt32(remote.GetValue("gem_gift_first_open").LongValue());
        gemWinLevel = ToInt32(remote.GetValue("gem_win_level").LongValue());
        gemMultiplyByWatchAd = ToInt32(remote.GetValue("gem_multiply_by_ads").LongValue());
        levelUnlockChallenge = ToInt32(remote.GetValue("level_unlock_challenge").LongValue());
        if (auto text = remote.GetValue("custom_classic_level").StringValue(); !text.empty())
            CustomClassicLevel = text;
        if (auto text = remote.GetValue("custom_challenge_level").StringValue(); !text.empty())
            CustomChallengeLevel = text;
        SwapBranchEachLevel = remote.GetValue("swap_branch_each_level").BooleanValue();
        RandomBirdEachLevel = remote.GetValue("random_bird_each_level").BooleanValue();
        FreeBranch = ToInt32(remote.GetValue("free_add_branch").LongValue());
        FreeShuffle = ToInt32(remote.GetValue("free_shuffle").LongValue());
        FreeUndo = ToInt32(remote.GetValue("free_undo").LongValue());
        EnableTime = remote.GetValue("enable_time").BooleanValue();
        TimeInterval = ToInt32(remote.GetValue("time_interval").LongValue());
        if (auto text = remote.GetValue("time_config").StringValue(); !text.empty()) {
            std::string error;
            auto parsed = ParseTimeConfig(text, &error);
            if (!parsed) throw firebase::remote_config::ConfigValueError("time_config: " + error);
            TimeConfig = std::move(*parsed);
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

std::optional<std::map<int, int>> GameConfig::ParseTimeConfig(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::map<int, int>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!engine::JsonDepthWithin(text, 8)) return fail("nests too deeply");
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return fail(fmt::format("not JSON: {}", text.substr(0, 200)));
    if (!json.is_object()) return fail(fmt::format("not a JSON object: {}", text.substr(0, 200)));
    engine::Json wrap = engine::Json::object();
    wrap["time_config"] = std::move(json);
    std::map<int, int> map;
    json_fields::Problems problems;
    json_fields::ReadIntMap(wrap, "time_config", map, problems);
    if (!problems.empty()) return fail(problems.front());
    return map;
}

engine::Json GameConfig::ToJson() const {
    engine::Json j = engine::Json::object();
    j["gemGiftFirstOpen"] = gemGiftFirstOpen;
    j["gemWinLevel"] = gemWinLevel;
    j["gemMultiplyByWatchAd"] = gemMultiplyByWatchAd;
    j["EnableTime"] = EnableTime;
    j["TimeConfig"] = json_fields::WriteIntMap(TimeConfig);
    j["TimeInterval"] = TimeInterval;
    j["levelUnlockChallenge"] = levelUnlockChallenge;
    j["CustomClassicLevel"] = CustomClassicLevel;
    j["CustomChallengeLevel"] = CustomChallengeLevel;
    j["SwapBranchEachLevel"] = SwapBranchEachLevel;
    j["RandomBirdEachLevel"] = RandomBirdEachLevel;
    j["LevelForSkipHelper"] = LevelForSkipHelper;
    j["LevelForUndoHelper"] = LevelForUndoHelper;
    j["LevelForBranchHelper"] = LevelForBranchHelper;
    j["LevelForShuffleHelper"] = LevelForShuffleHelper;
    j["FreeBranch"] = FreeBranch;
    j["FreeShuffle"] = FreeShuffle;
    j["FreeUndo"] = FreeUndo;
    j["BackgroundManagerConfig"] = WriteRequirements(BackgroundManagerConfig);
    j["BranchManagerConfig"] = WriteRequirements(BranchManagerConfig);
    j["BirdSkinManagerConfig"] = WriteRequirements(BirdSkinManagerConfig);
    return j;
}

GameConfig GameConfig::FromJson(const engine::Json& j) {
    GameConfig c;
    if (!j.is_object()) {
        engine::Log::Error("GameConfig asset is not a JSON object; using the built-in defaults");
        return c;
    }
    json_fields::Problems p;
    json_fields::Read(j, "gemGiftFirstOpen", c.gemGiftFirstOpen, p);
    json_fields::Read(j, "gemWinLevel", c.gemWinLevel, p);
    json_fields::Read(j, "gemMultiplyByWatchAd", c.gemMultiplyByWatchAd, p);
    json_fields::Read(j, "EnableTime", c.EnableTime, p);
    json_fields::ReadIntMap(j, "TimeConfig", c.TimeConfig, p);
    json_fields::Read(j, "TimeInterval", c.TimeInterval, p);
    json_fields::Read(j, "levelUnlockChallenge", c.levelUnlockChallenge, p);
    json_fields::Read(j, "CustomClassicLevel", c.CustomClassicLevel, p);
    json_fields::Read(j, "CustomChallengeLevel", c.CustomChallengeLevel, p);
    json_fields::Read(j, "SwapBranchEachLevel", c.SwapBranchEachLevel, p);
    json_fields::Read(j, "RandomBirdEachLevel", c.RandomBirdEachLevel, p);
    json_fields::Read(j, "LevelForSkipHelper", c.LevelForSkipHelper, p);
    json_fields::Read(j, "LevelForUndoHelper", c.LevelForUndoHelper, p);
    json_fields::Read(j, "LevelForBranchHelper", c.LevelForBranchHelper, p);
    json_fields::Read(j, "LevelForShuffleHelper", c.LevelForShuffleHelper, p);
    json_fields::Read(j, "FreeBranch", c.FreeBranch, p);
    json_fields::Read(j, "FreeShuffle", c.FreeShuffle, p);
    json_fields::Read(j, "FreeUndo", c.FreeUndo, p);
    ReadRequirements(j, "BackgroundManagerConfig", c.BackgroundManagerConfig, p);
    ReadRequirements(j, "BranchManagerConfig", c.BranchManagerConfig, p);
    ReadRequirements(j, "BirdSkinManagerConfig", c.BirdSkinManagerConfig, p);
    for (const auto& problem : p) engine::Log::Warning("GameConfig asset: " + problem);
    return c;
}

}  // namespace Consts
