/*
 * Moves configuration values between GameConfig, JSON objects and remote configuration by walking
 * one constant table. Each row holds a pointer to a GameConfig member, and std::visit turns that
 * member's type into the choice of conversion, so a new value of a known type needs a row but no
 * new code. Read and Write pick rows by source and convert through record_fields::Codec. Defaults
 * and Apply pick rows by remote group and follow their steps. The unlock dictionary has a codec of
 * its own, declared ahead of the table functions and defined after them.
 */
#include "data/ConfigTable.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "data/RecordFields.h"
#include "engine/core/Log.h"

// Declared here because Read and Write below instantiate the codec for every type a field can
// have, and an explicit specialisation must be declared before its first use. The bodies can then
// wait until the end.
template <>
struct record_fields::Codec<Consts::UnlockRequirementDictionary> {
    static engine::Json Write(const Consts::UnlockRequirementDictionary& dict);
    static void Read(const engine::Json& obj, const char* key, Consts::UnlockRequirementDictionary& dict, Problems& problems);
};

namespace config_table {

namespace {

namespace rc = firebase::remote_config;
using C = Consts::GameConfig;
using enum Source;
using enum Group;
using enum Default;

// Its null key is what makes InReadingOrder pass a row over, so such a value is neither registered
// nor fetched.
constexpr Remote NotRemote{};

// Position and remote step are separate orders: position rules Read and Write, step rules Defaults
// and Apply. In the General group, LastestVersionCode is step 1, _RateShowRewardInter step 2 and
// _LevelStartShowInter step 3, although the last two stand here the other way round. The first
// string is the JSON member name and may differ from the field, as LastestVersionCode and
// LatestVersionCode do.
const std::array kTable{
    // The tuning file, in stored order.
    Value{"gemGiftFirstOpen", Tuning, &C::gemGiftFirstOpen, {"gem_gift_first_open", Game, 1, Holder}, "MainController (first-run gift)"},
    Value{"gemWinLevel", Tuning, &C::gemWinLevel, {"gem_win_level", Game, 2, Holder}, "PopupComplete (win reward)"},
    Value{"gemMultiplyByWatchAd", Tuning, &C::gemMultiplyByWatchAd, {"gem_multiply_by_ads", Game, 3, Holder}, "PopupComplete (video multiple)"},
    Value{"EnableTime", Tuning, &C::EnableTime, {"enable_time", Game, 12, Holder},
          "AdController, UIGameController (branch-selection interstitial)"},
    Value{"TimeConfig", Tuning, &C::TimeConfig, {"time_config", Game, 14, Empty}, "AdController (branch-selection interstitial gates)"},
    Value{"TimeInterval", Tuning, &C::TimeInterval, {"time_interval", Game, 13, Holder}, "nobody yet (kept with the asset)"},
    Value{"levelUnlockChallenge", Tuning, &C::levelUnlockChallenge, {"level_unlock_challenge", Game, 4, Holder},
          "LevelSceneManager, UIGameController (challenge unlock)"},
    Value{"CustomClassicLevel", Tuning, &C::CustomClassicLevel, {"custom_classic_level", Game, 5, Empty}, "LevelCatalogue (classic sheet data)"},
    Value{"CustomChallengeLevel", Tuning, &C::CustomChallengeLevel, {"custom_challenge_level", Game, 6, Empty},
          "LevelCatalogue (challenge sheet data)"},
    Value{"SwapBranchEachLevel", Tuning, &C::SwapBranchEachLevel, {"swap_branch_each_level", Game, 7, Holder}, "GameController (level setup)"},
    Value{"RandomBirdEachLevel", Tuning, &C::RandomBirdEachLevel, {"random_bird_each_level", Game, 8, Holder}, "GameController (level setup)"},
    Value{"LevelForSkipHelper", Tuning, &C::LevelForSkipHelper, NotRemote, "nobody yet (kept with the asset)"},
    Value{"LevelForUndoHelper", Tuning, &C::LevelForUndoHelper, NotRemote, "TutorialBuild, UIGameController (the level the aid shows from)"},
    Value{"LevelForBranchHelper", Tuning, &C::LevelForBranchHelper, NotRemote, "TutorialBuild, UIGameController (the level the aid shows from)"},
    Value{"LevelForShuffleHelper", Tuning, &C::LevelForShuffleHelper, NotRemote, "TutorialBuild, UIGameController (the level the aid shows from)"},
    Value{"FreeBranch", Tuning, &C::FreeBranch, {"free_add_branch", Game, 9, Holder}, "SaveGameData (free aids)"},
    Value{"FreeShuffle", Tuning, &C::FreeShuffle, {"free_shuffle", Game, 10, Holder}, "SaveGameData (free aids)"},
    Value{"FreeUndo", Tuning, &C::FreeUndo, {"free_undo", Game, 11, Holder}, "SaveGameData (free aids)"},
    Value{"BackgroundManagerConfig", Tuning, &C::BackgroundManagerConfig, NotRemote, "Unlocks (background unlock requirements)"},
    Value{"BranchManagerConfig", Tuning, &C::BranchManagerConfig, NotRemote, "Unlocks (branch unlock requirements)"},
    Value{"BirdSkinManagerConfig", Tuning, &C::BirdSkinManagerConfig, NotRemote, "Unlocks (bird skin unlock requirements)"},
    // The build switches.
    Value{"EnableAnalytics", Switches, &C::EnableAnalytics, NotRemote, "AnalyticController, AppsFlyerAnalyticController (every report)"},
    Value{"EnableAds", Switches, &C::EnableAds, NotRemote, "MainController, AdController, AppOpenAdManager, PopupShop (every ad)"},
    Value{"EnableRemoteConfig", Switches, &C::EnableRemoteConfig, NotRemote, "RemoteConfigController (fetch at all)"},
    Value{"EnableFCM", Switches, &C::EnableFCM, NotRemote, "MainController (outside services at all)"},
    Value{"LastestVersionCode", Switches, &C::LatestVersionCode, {"latest_version_code", General, 1, Empty},
          "UIGameController (the update popup)"},
    Value{"ShowInterWhenClickButton", Switches, &C::ShowInterWhenClickButton, {"show_inter_when_click_button", General, 4, Holder},
          "PopupBase, PopupChallengeMode, UIGameController (interstitial on a button)"},
    Value{"LevelStartCheckInternet", Switches, &C::LevelStartCheckInternet, {"level_start_check_internet", General, 11, Holder},
          "LevelSceneManager (network watch)"},
    Value{"CheckOnlyInternetReachAbility", Switches, &C::CheckOnlyInternetReachAbility,
          {"check_only_internet_reach_ability", General, 12, Holder}, "LevelSceneManager (network watch)"},
    Value{"EnableCrossPromo", Switches, &C::EnableCrossPromo, {"enable_cross_promo", General, 13, Holder},
          "PopupComplete, UIGameController (promotion)"},
    Value{"LevelForStartShowCrossPromo", Switches, &C::LevelForStartShowCrossPromo, {"level_show_cross_promo", General, 14, Holder},
          "PopupComplete (promotion)"},
    // The ad and rating frequencies of the integration settings.
    Value{"_LevelStartShowInter", Integration, &C::LevelStartForShowInterAd, {"first_time_show_inter", General, 3, Holder},
          "AdController (first interstitial level)"},
    Value{"_WaitTimeBetweenShowInter", Integration, &C::WaitTimeBetweenShowInterAd, {"inter_frequency", General, 5, Holder},
          "AdController (interstitial gap)"},
    Value{"_WaitTimeAfterShowReward", Integration, &C::WaitTimeAfterShowVideoAd, {"inter_video_frequency", General, 6, Holder},
          "AdController (gap after a rewarded video)"},
    Value{"_WaitTimeBetweenShowOpenAd", Integration, &C::WaitTimeBetweenShowOpenAd, {"open_ads_frequency", General, 7, Holder},
          "AppOpenAdManager (app-open gap)"},
    Value{"_RateShowRewardInter", Integration, &C::RateShowRewardInter, {"rate_show_inter_reward", General, 2, Holder},
          "AdController (rewarded interstitial share)"},
    Value{"_FirstLevelShowRate", Integration, &C::FirstLevelShowRate, {"first_level_show_rate", General, 8, Holder},
          "LevelSceneManager (first rate question)"},
    Value{"_NumberLevelBetweenShowRate", Integration, &C::NumberLevelBetweenShowRate, {"frequency_level_show_rate", General, 9, Holder},
          "LevelSceneManager (rate question gap)"},
    Value{"_EnableGDPR", Integration, &C::EnableGDPR, {"enable_gdpr", General, 10, Holder}, "ConsentState (consent dialog)"},
};

// Strips const and the reference, so the int& seen by Read and the const int& seen by Write both
// select the codec for int.
template <class T>
using Plain = std::remove_cvref_t<T>;

/// The values with a key in `group`, in reading order.
std::vector<const Value*> InReadingOrder(Group group) {
    // Pointers into kTable stay valid after the return because the table lives as long as the
    // program.
    std::vector<const Value*> out;
    for (const Value& v : kTable)
        if (v.remote.key && v.remote.group == group) out.push_back(&v);
    // Two rows given the same step would keep their table order, so the sequence stays
    // predictable.
    std::stable_sort(out.begin(), out.end(), [](const Value* a, const Value* b) { return a->remote.step < b->remote.step; });
    return out;
}

}  // namespace

// The span refers to the static table itself, so callers may keep it and the pointers to its rows.
std::span<const Value> Table() { return kTable; }

// Checks the text in stages and stops at the first that fails, so the caller gets a complete map
// or none. The text {"1":5,"2":0} gives a map with 1 to 5 and 2 to 0, while [1,5] parses as JSON
// but is refused as not an object.
std::optional<std::map<int, int>> ParseTimeConfig(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::map<int, int>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The depth is checked before the parser sees the text, so excessive nesting is turned away
    // without being parsed.
    if (!engine::JsonDepthWithin(text, 8)) return fail("nests too deeply");
    // The final false turns parse exceptions off; a syntax error comes back as a discarded value,
    // tested next.
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    // The message quotes at most 200 characters, which keeps a long remote text from flooding the
    // log.
    if (json.is_discarded()) return fail(fmt::format("not JSON: {}", text.substr(0, 200)));
    if (!json.is_object()) return fail(fmt::format("not a JSON object: {}", text.substr(0, 200)));
    // ReadIntMap looks a map up by member name, so the bare object is wrapped under a key first.
    engine::Json wrap = engine::Json::object();
    wrap["time_config"] = std::move(json);
    std::map<int, int> map;
    json_fields::Problems problems;
    json_fields::ReadIntMap(wrap, "time_config", map, problems);
    // Entries already read into the map are dropped with it, so one bad entry rejects the whole
    // text.
    if (!problems.empty()) return fail(problems.front());
    return map;
}

// Visits the rows of one source and lets each field's type choose its codec. Problems are added to
// the caller's list and the loop goes on, so one bad member does not affect the rest.
void Read(Source source, const engine::Json& json, C& config, std::vector<std::string>& problems) {
    for (const Value& v : kTable) {
        if (v.source != source) continue;
        std::visit(
            [&](auto field) {
                // The reference is bound into the caller's config, so the codec writes straight
                // into the live field.
                auto& member = config.*field;
                record_fields::Codec<Plain<decltype(member)>>::Read(json, v.name, member, problems);
            },
            v.field);
    }
}

// The counterpart of Read: it uses the same names and codecs, so what it writes for a source can
// be read back by Read for that source.
engine::Json Write(Source source, const C& config) {
    engine::Json out = engine::Json::object();
    for (const Value& v : kTable) {
        if (v.source != source) continue;
        std::visit(
            [&](auto field) {
                const auto& member = config.*field;
                out[v.name] = record_fields::Codec<Plain<decltype(member)>>::Write(member);
            },
            v.field);
    }
    return out;
}

// Builds the list of key and default pairs to register. With a Holder row whose int field is 3 the
// pair carries 3; with an Empty row it carries 0 even if the field holds 3. Holder values are
// taken at the time of the call, so sources read afterwards are not reflected.
rc::ConfigDefaults Defaults(Group group, const C& config) {
    rc::ConfigDefaults out;
    for (const Value* v : InReadingOrder(group)) {
        const bool empty = v->remote.byDefault == Empty;
        const char* key = v->remote.key;
        std::visit(
            [&](auto field) {
                using V = Plain<decltype(config.*field)>;
                // Ints are widened to 64 bits, the width in which Apply reads them back through
                // LongValue.
                if constexpr (std::is_same_v<V, int>) out.emplace_back(key, std::int64_t{empty ? 0 : config.*field});
                else if constexpr (std::is_same_v<V, bool>) out.emplace_back(key, empty ? false : config.*field);
                else if constexpr (std::is_same_v<V, std::string>) out.emplace_back(key, empty ? std::string() : config.*field);
                else out.emplace_back(key, std::string());  // the rule map has no text form to offer
            },
            v->field);
    }
    return out;
}

// Writes fetched values field by field. The try block surrounds the whole loop, so the first
// exception ends the group: if step 5 throws, steps 1 to 4 keep their new values, while step 5 and
// later are untouched. Nothing is rolled back.
bool Apply(Group group, const rc::FirebaseRemoteConfig& remote, C& config) {
    try {
        for (const Value* v : InReadingOrder(group)) {
            const rc::ConfigValue value = remote.GetValue(v->remote.key);
            std::visit(
                [&](auto field) {
                    auto& member = config.*field;
                    using V = Plain<decltype(member)>;
                    // Only the low 32 bits survive: 4294967301, which is 2^32 + 5, is stored as 5.
                    // Ints and booleans have no empty case, so whatever the remote value yields
                    // replaces the field.
                    if constexpr (std::is_same_v<V, int>) member = ToInt32(value.LongValue());
                    else if constexpr (std::is_same_v<V, bool>) member = value.BooleanValue();
                    else if constexpr (std::is_same_v<V, std::string>) {
                        // An empty text means no override. This pairs with the empty defaults
                        // registered for text keys: the packaged text stays until a non-empty one
                        // arrives.
                        if (auto text = value.StringValue(); !text.empty()) member = std::move(text);
                    } else if constexpr (std::is_same_v<V, std::map<int, int>>) {
                        // The rule map is registered with an empty text, so it too needs this
                        // test; without it, that default would fail to parse and end the group.
                        if (auto text = value.StringValue(); !text.empty()) {
                            std::string error;
                            // Parsed into a separate object and moved in only on success, so a bad
                            // text cannot leave a half-filled map in the config.
                            auto parsed = ParseTimeConfig(text, &error);
                            // Thrown rather than returned because this runs inside the visitor;
                            // the exception reaches the catch below, which ends the loop as for
                            // any other failed conversion.
                            if (!parsed) throw rc::ConfigValueError(std::string(v->remote.key) + ": " + error);
                            member = std::move(*parsed);
                        }
                    }
                    // No unlock table has a remote key.
                },
                v->field);
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

}  // namespace config_table

namespace {

// The two parallel lists of a SerializedDictionary, each requirement a {type, value} object.
namespace unlock_lists {
// Shared by Write and Read below, so both sides use the same member names. Changing one makes
// stored dictionaries with the old name unreadable.
constexpr const char* kKeys = "keyData";
constexpr const char* kValues = "valueData";
constexpr const char* kType = "type";
constexpr const char* kValue = "value";
}  // namespace unlock_lists

}  // namespace

using Consts::UnlockRequirementDictionary;

// Turns the dictionary into two lists matched by position. Key 3 with type 1 and value 20 becomes
// {"keyData":[3],"valueData":[{"type":1,"value":20}]}.
engine::Json record_fields::Codec<UnlockRequirementDictionary>::Write(const UnlockRequirementDictionary& dict) {
    // OnBeforeSerialize runs on a copy, since the caller's dictionary is const and must stay as it
    // is. It has to run before keys() and values() are taken.
    UnlockRequirementDictionary copy = dict;
    copy.OnBeforeSerialize();
    engine::Json values = engine::Json::array();
    for (const auto& r : copy.values()) values.push_back(engine::Json{{unlock_lists::kType, static_cast<int>(r.type)}, {unlock_lists::kValue, r.value}});
    return engine::Json{{unlock_lists::kKeys, copy.keys()}, {unlock_lists::kValues, values}};
}

// Any fault leaves the whole dictionary as it was and names the first one.
void record_fields::Codec<UnlockRequirementDictionary>::Read(const engine::Json& obj, const char* key, UnlockRequirementDictionary& dict,
                                                             Problems& problems) {
    auto it = obj.find(key);
    // An absent member is no problem: the dictionary keeps its built-in requirements.
    if (it == obj.end()) return;
    // Faults are collected apart from the caller's list, so that they can decide whether to commit
    // and be reported as one message carrying the outer member's name.
    Problems inner;
    std::vector<int> keys;
    std::vector<Components::UnlockRequirement> values;
    if (it->is_object()) {
        json_fields::Read(*it, unlock_lists::kKeys, keys, inner);
        if (auto v = it->find(unlock_lists::kValues); v != it->end() && v->is_array()) {
            for (const auto& item : *v) {
                // A member left out of an entry counts as 0, so {"value":20} is read as type 0
                // with value 20.
                int type = 0, value = 0;
                if (!item.is_object()) {
                    inner.push_back(fmt::format("{} entry is not an object", unlock_lists::kValues));
                    // The dictionary is already rejected at this point, so later entries need no
                    // look.
                    break;
                }
                json_fields::Read(item, unlock_lists::kType, type, inner);
                json_fields::Read(item, unlock_lists::kValue, value, inner);
                // Only 0 and 1 are accepted as unlock types. The cast below still runs for another
                // number, but the entry is thrown away because inner is no longer empty.
                if (type != 0 && type != 1) inner.push_back(fmt::format("unlock type {} is unknown", type));
                values.emplace_back(static_cast<Components::UnlockType>(type), value);
            }
        } else if (v != it->end()) {
            inner.push_back(fmt::format("{} is not a list", unlock_lists::kValues));
        }
    } else {
        inner.push_back("not an object");
    }
    // Nothing has touched dict so far; this is the point where the read is either abandoned or
    // committed.
    if (!inner.empty()) {
        problems.push_back(fmt::format("member \"{}\": {}", key, inner.front()));
        return;
    }
    // The lists go in first, because OnAfterDeserialize has to work from the new ones.
    dict.SetLists(std::move(keys), std::move(values));
    dict.OnAfterDeserialize();
}
