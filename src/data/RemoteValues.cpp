/*
 * Ties each remote key to the variable it may change and moves values both ways through that one
 * table. Defaults walks a group and turns the current holder values into the defaults to register;
 * Apply walks the same group and stores what the remote configuration returns. Both use std::visit
 * to pick the conversion from the holder's pointer type, so an entry of an already supported type
 * needs only a table row. Defaults must run before Apply if the registered values are to be the
 * ones from before any remote change.
 */
#include "data/RemoteValues.h"

#include <array>

#include <fmt/format.h>
#include <type_traits>

#include "data/ConfigGame.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/JsonFields.h"
#include "engine/core/Log.h"

namespace remote_values {

namespace {

namespace rc = firebase::remote_config;
using Consts::ConfigGame;
using Consts::GameConfig;
using R = IntegrationValues::RemoteConfig;
using enum Group;
using enum Default;

// Row order matters inside a group, because Apply stops at the first key that fails: earlier rows
// keep their new values and later ones stay untouched. As time_config is the last game row, a
// malformed rule text there costs no other key its update.
const std::array kTable{
    // The general group.
    Entry{"latest_version_code", General, &ConfigGame::LatestVersionCode, Empty, "UIGameController (the update popup)"},
    Entry{"rate_show_inter_reward", General, &R::RateShowRewardInter, Holder, "AdController (rewarded interstitial share)"},
    Entry{"first_time_show_inter", General, &R::LevelStartForShowInterAd, Holder, "AdController (first interstitial level)"},
    Entry{"show_inter_when_click_button", General, &ConfigGame::ShowInterWhenClickButton, Holder,
          "PopupBase, PopupChallengeMode, UIGameController (interstitial on a button)"},
    Entry{"inter_frequency", General, &R::WaitTimeBetweenShowInterAd, Holder, "AdController (interstitial gap)"},
    Entry{"inter_video_frequency", General, &R::WaitTimeAfterShowVideoAd, Holder, "AdController (gap after a rewarded video)"},
    Entry{"open_ads_frequency", General, &R::WaitTimeBetweenShowOpenAd, Holder, "AppOpenAdManager (app-open gap)"},
    Entry{"first_level_show_rate", General, &R::FirstLevelShowRate, Holder, "LevelSceneManager (first rate question)"},
    Entry{"frequency_level_show_rate", General, &R::NumberLevelBetweenShowRate, Holder, "LevelSceneManager (rate question gap)"},
    Entry{"enable_gdpr", General, &R::EnableGDPR, Holder, "ConsentState (consent dialog)"},
    Entry{"level_start_check_internet", General, &ConfigGame::LevelStartCheckInternet, Holder, "LevelSceneManager (network watch)"},
    Entry{"check_only_internet_reach_ability", General, &ConfigGame::CheckOnlyInternetReachAbility, Holder,
          "LevelSceneManager (network watch)"},
    Entry{"enable_cross_promo", General, &ConfigGame::EnableCrossPromo, Holder, "PopupComplete, UIGameController (promotion)"},
    Entry{"level_show_cross_promo", General, &ConfigGame::LevelForStartShowCrossPromo, Holder, "PopupComplete (promotion)"},
    // The game group.
    Entry{"gem_gift_first_open", Game, &GameConfig::gemGiftFirstOpen, Holder, "MainController (first-run gift)"},
    Entry{"gem_win_level", Game, &GameConfig::gemWinLevel, Holder, "PopupComplete (win reward)"},
    Entry{"gem_multiply_by_ads", Game, &GameConfig::gemMultiplyByWatchAd, Holder, "PopupComplete (video multiple)"},
    Entry{"level_unlock_challenge", Game, &GameConfig::levelUnlockChallenge, Holder, "LevelSceneManager, UIGameController (challenge unlock)"},
    Entry{"custom_classic_level", Game, &GameConfig::CustomClassicLevel, Empty, "LevelCatalogue (classic sheet data)"},
    Entry{"custom_challenge_level", Game, &GameConfig::CustomChallengeLevel, Empty, "LevelCatalogue (challenge sheet data)"},
    Entry{"swap_branch_each_level", Game, &GameConfig::SwapBranchEachLevel, Holder, "GameController (level setup)"},
    Entry{"random_bird_each_level", Game, &GameConfig::RandomBirdEachLevel, Holder, "GameController (level setup)"},
    Entry{"free_add_branch", Game, &GameConfig::FreeBranch, Holder, "SaveGameData (free aids)"},
    Entry{"free_shuffle", Game, &GameConfig::FreeShuffle, Holder, "SaveGameData (free aids)"},
    Entry{"free_undo", Game, &GameConfig::FreeUndo, Holder, "SaveGameData (free aids)"},
    Entry{"enable_time", Game, &GameConfig::EnableTime, Holder, "AdController, UIGameController (branch-selection interstitial)"},
    Entry{"time_interval", Game, &GameConfig::TimeInterval, Holder, "nobody yet (kept with the asset)"},
    Entry{"time_config", Game, &GameConfig::TimeConfig, Empty, "AdController (branch-selection interstitial gates)"},
};

// A member reached through a pointer has a reference type, and a const one when the GameConfig is
// const. Stripping both lets the is_same tests below match; otherwise an int field would fall
// through to the last branch.
template <class T>
using Plain = std::remove_cvref_t<T>;

}  // namespace

std::span<const Entry> Table() { return kTable; }

// Accepts the text as a whole or not at all: a single bad entry rejects the map, even if others
// were read. For example, {"1":30,"2":5} gives 1 to 30 and 2 to 5. Empty text is an error here, so
// Apply tests for it first.
std::optional<std::map<int, int>> ParseTimeConfig(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::map<int, int>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Checked before parsing, so deeply nested text never reaches the parser.
    if (!engine::JsonDepthWithin(text, 8)) return fail("nests too deeply");
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return fail(fmt::format("not JSON: {}", text.substr(0, 200)));
    if (!json.is_object()) return fail(fmt::format("not a JSON object: {}", text.substr(0, 200)));
    // ReadIntMap looks its map up as a named member of an object, so the parsed object is wrapped
    // under a key first. That name also appears in the problems it reports.
    engine::Json wrap = engine::Json::object();
    wrap["time_config"] = std::move(json);
    std::map<int, int> map;
    json_fields::Problems problems;
    json_fields::ReadIntMap(wrap, "time_config", map, problems);
    if (!problems.empty()) return fail(problems.front());
    return map;
}

// An Empty entry ignores its holder: with LatestVersionCode at 12, latest_version_code is still
// registered as 0. Text entries marked Empty register an empty text, which Apply later skips, so
// the local text stands unless a remote one arrives.
rc::ConfigDefaults Defaults(Group group, const GameConfig& game) {
    rc::ConfigDefaults out;
    for (const Entry& e : kTable) {
        if (e.group != group) continue;
        const bool empty = e.byDefault == Empty;
        std::visit(
            [&](auto holder) {
                using H = decltype(holder);
                // Class-wide holders are plain pointers and are dereferenced directly; the other
                // kinds are member pointers and need the game object.
                if constexpr (std::is_same_v<H, int*>) out.emplace_back(e.key, std::int64_t{empty ? 0 : *holder});
                else if constexpr (std::is_same_v<H, bool*>) out.emplace_back(e.key, empty ? false : *holder);
                else {
                    using V = Plain<decltype(game.*holder)>;
                    if constexpr (std::is_same_v<V, int>) out.emplace_back(e.key, std::int64_t{empty ? 0 : game.*holder});
                    else if constexpr (std::is_same_v<V, bool>) out.emplace_back(e.key, empty ? false : game.*holder);
                    else if constexpr (std::is_same_v<V, std::string>) out.emplace_back(e.key, empty ? std::string() : game.*holder);
                    else out.emplace_back(e.key, std::string());  // the rule map has no text form to offer
                }
            },
            e.holder);
    }
    return out;
}

// There is no rollback: values are stored one by one as they are read, so false means the group
// may be partly updated.
bool Apply(Group group, const rc::FirebaseRemoteConfig& remote, GameConfig& game) {
    try {
        for (const Entry& e : kTable) {
            if (e.group != group) continue;
            const rc::ConfigValue value = remote.GetValue(e.key);
            std::visit(
                [&](auto holder) {
                    using H = decltype(holder);
                    // Numbers and switches are stored unconditionally, even when they are 0 or
                    // false. ToInt32 wraps instead of clamping, so 4294967301 is stored as 5.
                    if constexpr (std::is_same_v<H, int*>) *holder = ToInt32(value.LongValue());
                    else if constexpr (std::is_same_v<H, bool*>) *holder = value.BooleanValue();
                    else {
                        auto& field = game.*holder;
                        using V = Plain<decltype(field)>;
                        if constexpr (std::is_same_v<V, int>) field = ToInt32(value.LongValue());
                        else if constexpr (std::is_same_v<V, bool>) field = value.BooleanValue();
                        else if constexpr (std::is_same_v<V, std::string>) {
                            // An empty text means there is nothing to replace, so a remote value
                            // cannot clear this field.
                            if (auto text = value.StringValue(); !text.empty()) field = std::move(text);
                        } else if (auto text = value.StringValue(); !text.empty()) {
                            std::string error;
                            auto parsed = ParseTimeConfig(text, &error);
                            // Throwing leaves the loop for the handler below, which ends the
                            // group. The key is added because ParseTimeConfig does not know it,
                            // and the old map survives because the field is assigned only after a
                            // successful parse.
                            if (!parsed) throw rc::ConfigValueError(std::string(e.key) + ": " + error);
                            field = std::move(*parsed);
                        }
                    }
                },
                e.holder);
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

}  // namespace remote_values
