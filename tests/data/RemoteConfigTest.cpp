/*
 * Checks how configuration values reach the game: the parsing of remote texts, the table that ties
 * keys and stored names to fields, the packaged assets, and the fetch that lays remote values over
 * them. The parser and table tests call those functions directly, while the others use a fixture
 * that writes the remote file, boots a controller and steps frames until it reports that it is
 * loaded. The configuration instance, the static holders and the Firebase settings are shared
 * state, so tests that loop over several boots reset them before each one. Remote values and fetch
 * settings have to be in place before the fetch starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "data/IntegrationSettingManager.h"
#include "data/AdUnitIds.h"
#include "data/RemoteConfigController.h"
#include "engine/core/Clock.h"
#include "data/ConfigTable.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/core/Resources.h"
#include "DataFixture.h"

namespace {

namespace rc = firebase::remote_config;
using Consts::GameConfig;

class RemoteConfigTest : public roost_test::DataFixture {
protected:
    // The start-up path: settings copied when the scene starts, then the remote sequence.
    RemoteConfigController* Boot() {
        // Every call makes a new object with a new controller that works on the shared GameConfig.
        // The single frame lets the settings component start, so callers can read the holders
        // right after this returns.
        auto* go = engine::GameObject::Create("MainController");
        go->AddComponent<IntegrationSettings::IntegrationSettingManager>();
        auto* controller = go->AddComponent<RemoteConfigController>(GameConfig::Instance());
        Frames(1);
        return controller;
    }
    // The wait is capped at 600 frames, so a fetch that never settles fails a check instead of
    // hanging the run. The controller is returned either way; a caller that depends on the end of
    // the fetch has to check IsLoaded itself.
    RemoteConfigController* BootAndFetch() {
        RemoteConfigController* controller = Boot();
        controller->InitializeFirebase();
        for (int i = 0; i < 600 && !controller->IsLoaded(); ++i) Frames(1);
        return controller;
    }
    // Takes effect when the fetch reads the data folder's file, which is the case unless a test
    // sets another source.
    void Remote(const std::string& json) { WriteDataFile("remote_config.json", json); }
};

// Letter case does not matter, but the whole text must match: surrounding blanks are not trimmed
// here, although ParseLong accepts them.
TEST(RemoteValueParse, BoolTexts) {
    for (const char* t : {"1", "true", "t", "yes", "y", "on", "TRUE", "Yes", "oN", "T"})
        EXPECT_EQ(rc::ParseBoolean(t), true) << t;
    for (const char* f : {"0", "false", "f", "no", "n", "off", "", "No", "FALSE", "Off"})
        EXPECT_EQ(rc::ParseBoolean(f), false) << f;
    // The result is optional, so this asks for no value at all. A text wrongly read as the value
    // false would fail here.
    for (const char* bad : {"2", "-1", " true", "true ", "yess", "nope", "enabled", "null"})
        EXPECT_FALSE(rc::ParseBoolean(bad)) << bad;
}

// Decimal only: leading zeros do not switch to octal, so 007 is 7, and a sign needs at least one
// digit after it. Text left over after the number, as in 12abc or 1.5, makes the whole parse fail
// instead of yielding the leading 12 or 1.
TEST(RemoteValueParse, LongTexts) {
    struct Case {
        const char* text;
        std::int64_t value;
    } good[] = {{"42", 42},         {" -7 ", -7},  {"+3", 3},         {"\t10\n", 10},
                {"007", 7},         {"-0", 0},     {"9223372036854775807", INT64_MAX},
                {"-9223372036854775808", INT64_MIN}};
    for (const auto& c : good) EXPECT_EQ(rc::ParseLong(c.text), c.value) << c.text;
    // The long digit strings sit right at the edge: 9223372036854775807 is the largest 64-bit
    // value and is accepted above, while one more is refused rather than wrapped or clamped. The
    // same holds one below the smallest value.
    for (const char* bad : {"", "   ", "abc", "1.5", "1e3", "0x10", "12abc", "+", "-", "--1", "1 2",
                            "9223372036854775808", "-9223372036854775809", "99999999999999999999"})
        EXPECT_FALSE(rc::ParseLong(bad)) << bad;
}

// A value keeps its text and converts it on each call, so a failed conversion leaves the text
// readable.
TEST(RemoteValueParse, TypedValuesThrowOnTextThatDoesNotParse) {
    const rc::ConfigValue value("free_undo", "abc", rc::ValueSource::RemoteValue);
    EXPECT_THROW(value.LongValue(), rc::ConfigValueError);
    EXPECT_THROW(value.BooleanValue(), rc::ConfigValueError);
    EXPECT_EQ(value.StringValue(), "abc");
    try {
        // The conversion runs a second time only to get hold of the exception, whose message has
        // to name the key. That it throws at all is already checked above.
        value.LongValue();
    } catch (const rc::ConfigValueError& e) {
        EXPECT_NE(std::string(e.what()).find("free_undo"), std::string::npos);
    }
}

TEST(RemoteValueParse, FetchedValuesAreKeptAsTexts) {
    std::string error;
    // Strings lose their quotes and other values become compact JSON text, so the object for e
    // comes back without the blank after its colon. That is why a number may be sent as 12 or as
    // "12" with the same result.
    const auto values = rc::ParseRemoteValues(
        R"({"a": "text", "b": 12, "c": true, "d": null, "e": {"0": 60}, "f": [1, 2], "g": -1.5})", error);
    ASSERT_TRUE(values);
    const std::map<std::string, std::string> expected = {{"a", "text"}, {"b", "12"},       {"c", "true"}, {"d", ""},
                                                         {"e", R"({"0":60})"}, {"f", "[1,2]"}, {"g", "-1.5"}};
    EXPECT_EQ(*values, expected);
    for (const char* bad : {"", "[1]", "\"text\"", "{\"a\": 1", "<html>portal</html>"}) {
        // Clearing the message first makes each refused text supply its own; a leftover from the
        // previous round would hide a silent failure.
        error.clear();
        EXPECT_FALSE(rc::ParseRemoteValues(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RemoteValueParse, DeeplyNestedTextIsRefused) {
    // A hostile answer: writing such a value back out would exhaust the stack.
    const std::string deep = R"({"free_undo":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string error;
    EXPECT_FALSE(rc::ParseRemoteValues(deep, error));
    EXPECT_EQ(error, "the remote values nest too deeply");
    // The time table and the player records have entry points of their own, so each must turn down
    // the same 200,000 levels without relying on the check in ParseRemoteValues.
    EXPECT_FALSE(config_table::ParseTimeConfig(deep));
    std::vector<std::string> problems;
    EXPECT_FALSE(UserData::Parse(deep, &problems));
    // Brackets inside texts do not count.
    EXPECT_TRUE(rc::ParseRemoteValues(R"({"custom_classic_level": ")" + std::string(500, '[') + "\"}", error));
}

TEST(RemoteValueParse, TimeConfigIsAJsonObjectOfRuleNumbers) {
    // Object names are text in JSON, so the reader turns "0" and "2" into the numbers 0 and 2.
    EXPECT_EQ(config_table::ParseTimeConfig(R"({"0":60,"2":3})"), (std::map<int, int>{{0, 60}, {2, 3}}));
    EXPECT_EQ(config_table::ParseTimeConfig("{}"), (std::map<int, int>{}));
    // Names must be plain decimal numbers that fit an int: a leading blank is refused, and
    // 4294967296 is 2^32, which would collide with rule 0 if cut to 32 bits. Values must be whole
    // numbers, not quoted and not fractions.
    for (const char* bad : {"", "[]", "60", R"({"zero":60})", R"({"0":"60"})", R"({"0":1.5})", R"({"0":60)",
                            R"({" 1":2})", R"({"4294967296":1})"}) {
        std::string error;
        EXPECT_FALSE(config_table::ParseTimeConfig(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A key named twice would register one default over the other and write two fields from one
// value; a step missing or taken twice would read a group in another order than the table says.
TEST(ConfigTable, EveryRemoteKeyIsOneValueAndEachGroupReadsItsStepsInOrder) {
    std::set<std::string> keys;
    for (const auto& v : config_table::Table()) {
        // The key and the group go together: a value without a remote key must be in no group, and
        // one with a key must be in some group, or it would never be registered.
        if (!v.remote.key) {
            EXPECT_EQ(v.remote.group, config_table::Group::None) << v.name;
            continue;
        }
        EXPECT_NE(v.remote.group, config_table::Group::None) << v.remote.key;
        // The second part of the insert result is false when the key was already there, which is
        // how a duplicate shows up.
        EXPECT_TRUE(keys.insert(v.remote.key).second) << v.remote.key;
    }
    const GameConfig config;
    // Counts what Defaults returns over both groups. Comparing it with the number of distinct keys
    // at the end catches a key that belongs to a group the loop does not visit.
    std::size_t registered = 0;
    for (auto group : {config_table::Group::General, config_table::Group::Game}) {
        std::vector<std::pair<int, std::string>> byStep;
        for (const auto& v : config_table::Table())
            if (v.remote.key && v.remote.group == group) byStep.emplace_back(v.remote.step, v.remote.key);
        // Pairs sort by step first, so position i must hold step i + 1. Steps 1, 2, 4 fail at the
        // third place, where 3 is due, and 1, 2, 2 fail there as well.
        std::sort(byStep.begin(), byStep.end());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < byStep.size(); ++i) {
            EXPECT_EQ(byStep[i].first, static_cast<int>(i) + 1) << byStep[i].second;
            expected.push_back(byStep[i].second);
        }
        std::vector<std::string> got;
        // Defaults has to deliver the keys in step order; a result sorted by key name would not
        // match.
        for (const auto& [key, value] : config_table::Defaults(group, config)) got.push_back(key);
        EXPECT_EQ(got, expected);
        registered += got.size();
    }
    EXPECT_EQ(registered, keys.size());
}

// Each source file names a member once, or one stored value would be read into two fields.
TEST(ConfigTable, EveryStoredNameIsOneValueOfItsFile) {
    // The source is part of the pair, so the same member name may appear in two different files
    // but not twice in one.
    std::set<std::pair<int, std::string>> names;
    for (const auto& v : config_table::Table())
        EXPECT_TRUE(names.emplace(static_cast<int>(v.source), v.name).second) << v.name;
}

// The switches file is read through the table: every member lands in its field, one of the
// wrong type keeps the field and is logged, and a file that is not an object changes nothing.
TEST(ConfigTable, SwitchesAreReadIntoTheirFields) {
    engine::ScopedLogCapture log;
    // A local object is used, so these switches do not leak into the shared instance that other
    // tests read.
    GameConfig config;
    // The stored name LastestVersionCode differs in spelling from the field LatestVersionCode. The
    // stored spelling has to match the file, so renaming the field must not change it.
    config.ApplySwitches(engine::Json::parse(
        R"({"EnableAds": false, "LastestVersionCode": 7, "LevelStartCheckInternet": "soon", "EnableCrossPromo": false})"));
    EXPECT_FALSE(config.EnableAds);
    EXPECT_EQ(config.LatestVersionCode, 7);
    // 5 is the built-in value, kept because "soon" is not a number. The member after it is still
    // applied, so one bad member does not end the read.
    EXPECT_EQ(config.LevelStartCheckInternet, 5);
    EXPECT_FALSE(config.EnableCrossPromo);
    EXPECT_TRUE(config.EnableAnalytics);
    EXPECT_EQ(log->CountContaining("ConfigGame.json: member \"LevelStartCheckInternet\""), 1);
    // The second call must leave the fields as they are now, including those set by the first
    // call: EnableAds stays false rather than going back to its built-in value.
    config.ApplySwitches(engine::Json::array());
    EXPECT_FALSE(config.EnableAds);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "ConfigGame.json is not an object: the built-in switches stay"), 1);
}

TEST_F(RemoteConfigTest, PackagedAssetsAreCopiedIntoTheHolders) {
    Boot();
    // The same ids are held in two places, AdUnitIds and IntegrationValues, and the comparisons
    // below check that the copies agree. The iOS ids are filled in as well, although AdmobKey
    // carries the Android ones here.
    EXPECT_EQ(IntegrationValues::AdmobKey.banner, "roost-admob-android-banner");
    EXPECT_EQ(AdUnitIds::ANDROID_BANNER, IntegrationValues::AdmobKey.banner);
    EXPECT_EQ(IntegrationValues::AdmobKey.open_ad, AdUnitIds::ANDROID_OPEN);
    EXPECT_EQ(AdUnitIds::ANDROID_OPEN_3, "roost-admob-android-app-open-3");
    EXPECT_EQ(IntegrationValues::MaxKey.reward_video, AdUnitIds::MAX_ANDROID_REWARD);
    EXPECT_EQ(AdUnitIds::MAX_ANDROID_SDK_KEY, "roost-max-android-sdk-key");
    EXPECT_EQ(AdUnitIds::IOS_REWARD_INTER, "roost-admob-ios-rewarded-interstitial");
    EXPECT_EQ(IntegrationValues::General::LinkPolicy, "https://roost.example/privacy-policy");
    // These members are not part of GameConfig's own JSON form, yet they hold values after the
    // boot. They are the starting point that a fetch may replace.
    EXPECT_EQ(Consts::GameConfig::Instance().LevelStartForShowInterAd, 4);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeBetweenShowInterAd, 45);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeAfterShowVideoAd, 30);
    EXPECT_EQ(IntegrationSettings::SettingsAsset::RemoteConfig::LevelForTutorial(), 3);
    EXPECT_FALSE(IntegrationValues::Debugging::EnableDebug);

    // Other tests rely on these numbers: gemWinLevel 25, FreeUndo 5 and three TimeConfig entries
    // are what they expect to find when a remote value was not applied. Changing the asset means
    // changing them too.
    const GameConfig& config = GameConfig::Instance();
    EXPECT_EQ(config.gemWinLevel, 25);
    EXPECT_EQ(config.FreeUndo, 5);
    EXPECT_EQ(config.TimeConfig, (std::map<int, int>{{0, 60}, {2, 2}, {3, 10}}));
    EXPECT_EQ(config.BirdSkinManagerConfig.at(2), Components::UnlockRequirement(Components::UnlockType::Video, 5));
    EXPECT_EQ(config.BranchManagerConfig.at(1), Components::UnlockRequirement(Components::UnlockType::Gold, 500));
    EXPECT_EQ(config.BackgroundManagerConfig.count(7), 0u);
    // The asset form reads back to the same configuration.
    EXPECT_EQ(GameConfig::FromJson(config.ToJson()).ToJson(), config.ToJson());
}

TEST_F(RemoteConfigTest, MissingAssetsLeaveTheDefaults) {
    // The data folder holds none of the packaged assets, so every lookup under this root misses.
    engine::Resources::SetRoot(dataDir);
    EXPECT_EQ(IntegrationSettings::SettingsAsset::Get(), nullptr);
    EXPECT_EQ(IntegrationSettings::SettingsAsset::AdConfig::AndroidBanner(), "");
    // 25 is also the asset's value, so this line alone does not show that the asset was skipped;
    // the empty requirement map on the next line does, since the asset fills it.
    EXPECT_EQ(GameConfig::Instance().gemWinLevel, 25);
    EXPECT_TRUE(GameConfig::Instance().BirdSkinManagerConfig.empty());
    EXPECT_GE(log->CountContaining("is missing"), 2);
}

TEST_F(RemoteConfigTest, DisabledRemoteConfigIsDoneAtOnce) {
    // The switch has to be off before the component is added, because the controller is expected
    // to be loaded right away, without a single frame being run.
    Consts::GameConfig::Instance().EnableRemoteConfig = false;
    auto* go = engine::GameObject::Create("rc");
    auto* controller = go->AddComponent<RemoteConfigController>(GameConfig::Instance());
    EXPECT_TRUE(controller->IsLoaded());
    EXPECT_EQ(log->CountContaining("Fetch"), 0);
}

TEST_F(RemoteConfigTest, SuccessAppliesBothGroups) {
    // Quoted texts, bare numbers, a bare bool and an object are mixed on purpose: each is turned
    // into text first, so all of these forms must arrive in the fields alike.
    Remote(R"({
        "latest_version_code": "3", "rate_show_inter_reward": 55, "first_time_show_inter": "2",
        "show_inter_when_click_button": "yes", "inter_frequency": "60", "inter_video_frequency": "25",
        "open_ads_frequency": "90", "first_level_show_rate": "8", "frequency_level_show_rate": "12",
        "enable_gdpr": "false", "enable_cross_promo": "No", "level_show_cross_promo": "9",
        "level_start_check_internet": "4", "check_only_internet_reach_ability": "0",
        "gem_gift_first_open": "200", "gem_win_level": 40, "gem_multiply_by_ads": "3",
        "level_unlock_challenge": "20", "custom_classic_level": "{\"data\":[]}",
        "swap_branch_each_level": "off", "random_bird_each_level": false, "free_add_branch": "2",
        "free_shuffle": "3", "free_undo": "4294967297", "enable_time": "on", "time_interval": "45",
        "time_config": {"1": 2, "3": 6}
    })");
    RemoteConfigController* controller = BootAndFetch();
    ASSERT_TRUE(controller->IsLoaded());
    EXPECT_FALSE(controller->_isPending);

    EXPECT_EQ(Consts::GameConfig::Instance().LatestVersionCode, 3);
    EXPECT_EQ(Consts::GameConfig::Instance().RateShowRewardInter, 55);
    EXPECT_EQ(Consts::GameConfig::Instance().LevelStartForShowInterAd, 2);
    EXPECT_TRUE(Consts::GameConfig::Instance().ShowInterWhenClickButton);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeBetweenShowInterAd, 60);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeAfterShowVideoAd, 25);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd, 90);
    EXPECT_EQ(Consts::GameConfig::Instance().FirstLevelShowRate, 8);
    EXPECT_EQ(Consts::GameConfig::Instance().NumberLevelBetweenShowRate, 12);
    EXPECT_FALSE(Consts::GameConfig::Instance().EnableGDPR);
    EXPECT_FALSE(Consts::GameConfig::Instance().EnableCrossPromo);
    EXPECT_EQ(Consts::GameConfig::Instance().LevelForStartShowCrossPromo, 9);
    EXPECT_EQ(Consts::GameConfig::Instance().LevelStartCheckInternet, 4);
    EXPECT_FALSE(Consts::GameConfig::Instance().CheckOnlyInternetReachAbility);

    const GameConfig& c = GameConfig::Instance();
    EXPECT_EQ(c.gemGiftFirstOpen, 200);
    EXPECT_EQ(c.gemWinLevel, 40);
    EXPECT_EQ(c.gemMultiplyByWatchAd, 3);
    EXPECT_EQ(c.levelUnlockChallenge, 20);
    EXPECT_EQ(c.CustomClassicLevel, R"({"data":[]})");
    EXPECT_EQ(c.CustomChallengeLevel, "") << "an empty remote text keeps the asset's";
    EXPECT_FALSE(c.SwapBranchEachLevel);
    EXPECT_FALSE(c.RandomBirdEachLevel);
    EXPECT_EQ(c.FreeBranch, 2);
    EXPECT_EQ(c.FreeShuffle, 3);
    EXPECT_EQ(c.FreeUndo, 1) << "2^32 + 1 keeps its low 32 bits";
    EXPECT_TRUE(c.EnableTime);
    EXPECT_EQ(c.TimeInterval, 45);
    EXPECT_EQ(c.TimeConfig, (std::map<int, int>{{1, 2}, {3, 6}}));

    // The three lines must appear in just this order. The filter below drops unrelated entries, so
    // other parts may log in between without breaking the test.
    const std::vector<std::string> expected = {"RemoteConfig configured and ready!", "Fetching data...",
                                               "Fetch completed successfully!"};
    std::vector<std::string> seen;
    for (const auto& e : log->entries())
        if (e.text.starts_with("RemoteConfig ") || e.text.starts_with("Fetch")) seen.push_back(e.text);
    EXPECT_EQ(seen, expected);
    // Only the first character of the time is compared, since the rest changes from run to run.
    EXPECT_EQ(log->CountContaining("Remote data loaded and ready (last fetch time 2"), 1);
}

TEST_F(RemoteConfigTest, IntsKeepTheirLow32Bits) {
    // The conversion keeps the bit pattern instead of clamping. 4294967297 is 2^32 + 1 and leaves
    // 1, 2147483648 is 2^31 and sets just the sign bit, and the largest 64-bit value has 32 ones
    // at the bottom, which read as -1.
    struct Case {
        const char* text;
        int stored;
    } cases[] = {{"4294967297", 1}, {"2147483648", INT_MIN}, {"-1", -1}, {"-4294967296", 0}, {"9223372036854775807", -1}};
    for (const auto& c : cases) {
        // Without the reset, the value of the previous case could pass for a result of this one.
        // The latency is set afterwards so that it holds for this boot.
        ResetAll();
        rc::FirebaseRemoteConfig::settings().latencySeconds = 0;
        Remote(std::string(R"({"gem_win_level":")") + c.text + "\"}");
        BootAndFetch();
        EXPECT_EQ(GameConfig::Instance().gemWinLevel, c.stored) << c.text;
    }
}

// Keys are read in the table's step order, not in the order of the JSON text.
// rate_show_inter_reward stands after the faulty inter_frequency in the text and is still applied,
// because its step comes earlier, while open_ads_frequency has a later step and keeps its old
// value.
TEST_F(RemoteConfigTest, AKeyThatFailsStopsItsGroupOnly) {
    Remote(R"({"gem_win_level": "30", "free_undo": "abc", "enable_time": "true", "time_interval": "99",
               "time_config": "{}", "inter_frequency": "often", "rate_show_inter_reward": "70",
               "open_ads_frequency": "15", "enable_cross_promo": "false"})");
    BootAndFetch();
    const GameConfig& c = GameConfig::Instance();
    EXPECT_EQ(c.gemWinLevel, 30) << "read before the failing key";
    EXPECT_EQ(c.FreeShuffle, 1);
    // From the failing key on, the Game group stays untouched: FreeUndo keeps 5, the interval 30
    // is not replaced by 99, and the time table keeps its three entries although the remote text
    // would have emptied it.
    EXPECT_EQ(c.FreeUndo, 5);
    EXPECT_FALSE(c.EnableTime);
    EXPECT_EQ(c.TimeInterval, 30);
    EXPECT_EQ(c.TimeConfig.size(), 3u);
    // The General group fails on a key of its own, separately from the Game group. Fields written
    // before the failure are not rolled back.
    EXPECT_EQ(Consts::GameConfig::Instance().RateShowRewardInter, 70) << "read before the failing key";
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeBetweenShowInterAd, 45);
    EXPECT_EQ(Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd, 120);
    EXPECT_TRUE(Consts::GameConfig::Instance().EnableCrossPromo);
    EXPECT_EQ(log->CountContaining("\"abc\" of \"free_undo\""), 1);
    EXPECT_EQ(log->CountContaining("\"often\" of \"inter_frequency\""), 1);
}

TEST_F(RemoteConfigTest, TextKeysKeepTheAssetUnlessGivenAValue) {
    // error tells whether a log line about time_config is expected. An object without members is a
    // real value and empties the table, whereas a list is not a table at all: the old one stays
    // and the mistake is logged.
    struct Case {
        const char* remote;
        std::string classic;
        std::map<int, int> time;
        bool error;
    } cases[] = {
        {R"({"custom_classic_level": "", "time_config": ""})", "asset text", {{5, 5}}, false},
        {R"({"custom_classic_level": "remote text", "time_config": "{}"})", "remote text", {}, false},
        {R"({"time_config": {"0": 30}})", "asset text", {{0, 30}}, false},
        {R"({"time_config": "[1,2]"})", "asset text", {{5, 5}}, true},
    };
    for (const auto& c : cases) {
        ResetAll();
        rc::FirebaseRemoteConfig::settings().latencySeconds = 0;
        // Stand for the asset's values. They are set after the reset, which would wipe them, and
        // before the boot, so that they are in place when the fetch is set up.
        GameConfig::Instance().CustomClassicLevel = "asset text";
        GameConfig::Instance().TimeConfig = {{5, 5}};
        Remote(c.remote);
        // Clears what the reset and the earlier rounds logged, so the count below belongs to this
        // case alone.
        log->Clear();
        BootAndFetch();
        EXPECT_EQ(GameConfig::Instance().CustomClassicLevel, c.classic) << c.remote;
        EXPECT_EQ(GameConfig::Instance().TimeConfig, c.time) << c.remote;
        EXPECT_EQ(log->CountContaining("time_config: "), c.error ? 1 : 0) << c.remote;
    }
}

TEST_F(RemoteConfigTest, KeysWithoutARemoteValueTakeTheirDefaults) {
    // Boot copies the asset's 6 over this 0 before the defaults are registered. Still finding 0 at
    // the end would mean the defaults were taken too early.
    Consts::GameConfig::Instance().FirstLevelShowRate = 0;
    // A fetch that succeeds but brings no keys, so every field below gets its value from the
    // registered defaults.
    Remote("{}");
    BootAndFetch();
    EXPECT_EQ(Consts::GameConfig::Instance().FirstLevelShowRate, 6) << "the asset value, registered as default";
    EXPECT_EQ(GameConfig::Instance().FreeUndo, 5);
    EXPECT_TRUE(GameConfig::Instance().SwapBranchEachLevel);
    EXPECT_EQ(Consts::GameConfig::Instance().LatestVersionCode, 0) << "its registered default is 0, not the switch's value";
}

TEST_F(RemoteConfigTest, TheFetchArrivesAfterItsLatency) {
    rc::FirebaseRemoteConfig::settings().latencySeconds = 0.5;
    Remote(R"({"gem_win_level": "31"})");
    // The steps of BootAndFetch are taken one by one here, because that helper would run on until
    // the fetch is done.
    RemoteConfigController* controller = Boot();
    controller->InitializeFirebase();
    // 0.4 s is short of the 0.5 s latency, so nothing may have changed yet. The 0.2 s further down
    // bring the total to 0.6 s and let the answer in.
    Advance(0.4);
    EXPECT_FALSE(controller->IsLoaded());
    EXPECT_EQ(GameConfig::Instance().gemWinLevel, 25);
    Advance(0.2);
    EXPECT_TRUE(controller->IsLoaded());
    EXPECT_EQ(GameConfig::Instance().gemWinLevel, 31);
}

// One row of the fetch table: what the fetch is made to do and what must be seen afterwards.
// taskLog has to match a whole log line, while statusLog is compared as a beginning, because the
// throttling line ends in a time that varies.
struct Outcome {
    const char* name;
    // None lets the source decide the outcome; the other values impose a result whatever the
    // source holds.
    rc::ForcedFetch forced;
    const char* source;  // "" keeps the file in the data folder
    const char* taskLog;
    const char* statusLog;  // a line that starts so, or "" for none
    // The expected _isPending once the controller is loaded. The two are independent: a fetch may
    // count as settled and still be marked pending.
    bool pending;
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class FetchCompleteTest : public RemoteConfigTest, public ::testing::WithParamInterface<Outcome> {};

// Every row must end with IsLoaded true, failures included, so that a game waiting for the
// configuration can go on.
TEST_P(FetchCompleteTest, EveryOutcomeSettlesTheFetch) {
    const Outcome& o = GetParam();
    // Only these three addresses are answered. The host nowhere.test is left out, which gives the
    // row for an unreachable server.
    auto fake = std::make_unique<engine::FakeHttpTransport>();
    fake->Set("http://config.test/ok", {200, R"({"gem_win_level": "99"})", "", 2});
    fake->Set("http://config.test/down", {503, "busy", "", 2});
    fake->Set("http://config.test/html", {200, "<html>portal</html>", "", 2});
    // Ownership passes to Http here, so the answers have to be set before this line.
    engine::Http::SetTransport(std::move(fake));
    // The file offers 99 in every row. A 25 at the end therefore means that the values were not
    // applied, not that there was nothing to apply.
    Remote(R"({"gem_win_level": "99"})");
    auto& settings = rc::FirebaseRemoteConfig::settings();
    settings.forceFetch = o.forced;
    if (*o.source) settings.source = o.source;

    RemoteConfigController* controller = BootAndFetch();
    ASSERT_TRUE(controller->IsLoaded());
    EXPECT_EQ(controller->_isPending, o.pending);
    EXPECT_EQ(log->Count(o.taskLog), 1);
    // The log line alone is not enough: the Pending row also logs a completed fetch but must not
    // apply any values.
    const bool success = std::string(o.taskLog) == "Fetch completed successfully!" && !o.pending;
    EXPECT_EQ(GameConfig::Instance().gemWinLevel, success ? 99 : 25) << "values apply only after a successful fetch";
    EXPECT_EQ(log->CountContaining("Remote data loaded and ready"), success ? 1 : 0);
    // All three status lines are checked in each row, the expected one for a single appearance and
    // the others for none, so a wrong extra line is caught too.
    for (const char* line : {"Fetch failed for unknown reason", "Fetch throttled until ", "Latest Fetch call still pending."}) {
        // The first condition is needed because every text starts with an empty one; without it, a
        // row that expects no status line would demand all three.
        const bool expected = *o.statusLog && std::string(line).starts_with(o.statusLog);
        EXPECT_EQ(log->CountContaining(line), expected ? 1 : 0) << line;
    }
}

// Failure and FailureUnspecified share the task's line and differ in the status line, which only
// the first one logs. Canceled has a task line of its own and no status line.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchCompleteTest,
    ::testing::Values(
        Outcome{"FromFile", rc::ForcedFetch::None, "", "Fetch completed successfully!", "", false},
        Outcome{"FromAddress", rc::ForcedFetch::None, "http://config.test/ok", "Fetch completed successfully!", "", false},
        Outcome{"OfflineNoFile", rc::ForcedFetch::None, "absent.json", "Fetch encountered an error.",
                "Fetch failed for unknown reason", false},
        Outcome{"ServerError", rc::ForcedFetch::None, "http://config.test/down", "Fetch encountered an error.",
                "Fetch failed for unknown reason", false},
        Outcome{"NotAnObject", rc::ForcedFetch::None, "http://config.test/html", "Fetch encountered an error.",
                "Fetch failed for unknown reason", false},
        Outcome{"Unreachable", rc::ForcedFetch::None, "http://nowhere.test/", "Fetch encountered an error.",
                "Fetch failed for unknown reason", false},
        Outcome{"Failure", rc::ForcedFetch::Failure, "", "Fetch encountered an error.", "Fetch failed for unknown reason",
                false},
        Outcome{"FailureUnspecified", rc::ForcedFetch::FailureUnspecified, "", "Fetch encountered an error.", "", false},
        Outcome{"Throttled", rc::ForcedFetch::Throttled, "", "Fetch encountered an error.", "Fetch throttled until ",
                false},
        Outcome{"Pending", rc::ForcedFetch::Pending, "", "Fetch completed successfully!", "Latest Fetch call still pending.",
                true},
        Outcome{"Canceled", rc::ForcedFetch::Canceled, "", "Fetch canceled.", "", false}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, ThrottlingReportsItsEndTime) {
    auto& settings = rc::FirebaseRemoteConfig::settings();
    settings.forceFetch = rc::ForcedFetch::Throttled;
    settings.throttleSeconds = 7200;
    BootAndFetch();
    const auto& info = rc::FirebaseRemoteConfig::DefaultInstance().Info();
    // Measured on the game's clock, which the fetch reads (earlier tests in the same process
    // may have stepped it away from the wall clock).
    const auto now = rc::ConfigInfo::Clock::time_point(engine::Clock::Utc().time_since_epoch());
    // The cast drops the fraction of a second. Some time has passed since the fetch set the end,
    // so the remainder is at most 7200, and the lower bound leaves 100 s for the frames in
    // between.
    const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(info.ThrottledEndTime - now);
    EXPECT_GT(ahead.count(), 7100);
    EXPECT_LE(ahead.count(), 7200);
    EXPECT_EQ(log->Count("Fetch throttled until " + rc::FormatTime(info.ThrottledEndTime)), 1);
}

TEST_F(RemoteConfigTest, DependencyCheckAnswersOnTheMainThreadAfterItsLatency) {
    firebase::FirebaseApp::settings() = {firebase::DependencyStatus::UnavailableOther, 0.3};
    // Stays empty until the callback runs, which tells no answer yet apart from every possible
    // status. The callback holds a reference to it, so the answer has to arrive before the test
    // ends.
    std::optional<firebase::DependencyStatus> status;
    firebase::FirebaseApp::CheckAndFixDependenciesAsync([&](firebase::DependencyStatus s) { status = s; });
    // 0.2 s is below the 0.3 s latency set above; the second step makes it 0.4 s, and the callback
    // must have run by then.
    Advance(0.2);
    EXPECT_FALSE(status);
    Advance(0.2);
    EXPECT_EQ(status, firebase::DependencyStatus::UnavailableOther);
    EXPECT_EQ(firebase::ToString(*status), "UnavailableOther");
}

TEST_F(RemoteConfigTest, AResetDropsAFetchInFlight) {
    Remote(R"({"gem_win_level": "99"})");
    RemoteConfigController* controller = Boot();
    controller->InitializeFirebase();
    Frames(2);
    // The fetch has been started but has not delivered at this point. The reset must make sure
    // that its result never reaches the controller, which still exists.
    rc::FirebaseRemoteConfig::Reset();
    // Gives the dropped fetch a full second to arrive, so a late delivery would show up as a
    // loaded controller or as 99 in gemWinLevel.
    Advance(1);
    EXPECT_FALSE(controller->IsLoaded());
    EXPECT_EQ(GameConfig::Instance().gemWinLevel, 25);
}

}  // namespace
