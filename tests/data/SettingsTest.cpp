/*
 * Covers three supports of the configuration: dictionaries that are stored as two parallel lists,
 * the settings loaded at start-up, and the remote client used without its controller. The client
 * works in two steps, since fetched values are held back until they are activated. Its settings
 * are static, so each test sets the source and latency it needs before fetching.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "data/AdUnlockCount.h"
#include "data/UnlockRequirementDictionary.h"
#include "DataFixture.h"

namespace {

namespace rc = firebase::remote_config;

TEST(SerializedDictionaryTest, ListsAndMapConvertBothWays) {
    struct Case {
        std::vector<int> keys, values;
        std::map<int, int> map;
    } cases[] = {
        {{}, {}, {}},
        {{4}, {2}, {{4, 2}}},
        {{1, 2, 1}, {10, 20, 30}, {{1, 30}, {2, 20}}},  // a repeated key keeps its last value
        {{1, 2, 3}, {10}, {{1, 10}}},                   // up to the shorter list
        {{5}, {50, 60}, {{5, 50}}},
    };
    for (const auto& c : cases) {
        AdUnlockCount counts;
        counts[99] = 1;  // cleared by the rebuild
        counts.SetLists(c.keys, c.values);
        // SetLists only fills the lists; the map is rebuilt here, so entries such as 99 vanish.
        counts.OnAfterDeserialize();
        EXPECT_EQ((std::map<int, int>(counts.begin(), counts.end())), c.map);
        // Writing back gives sorted keys without repeats: keys 1, 2, 1 with values 10, 20, 30
        // become keys 1, 2 with values 30, 20.
        counts.OnBeforeSerialize();
        EXPECT_EQ(counts.keys().size(), c.map.size());
        EXPECT_EQ(counts.values().size(), c.map.size());
        size_t i = 0;
        for (const auto& [k, v] : c.map) {
            EXPECT_EQ(counts.keys()[i], k);
            EXPECT_EQ(counts.values()[i], v);
            ++i;
        }
    }
}

TEST(UnlockRequirementDictionaryTest, MissingIdsHaveNoRequirement) {
    Consts::UnlockRequirementDictionary prices;
    prices.SetLists({0, 2}, {{Components::UnlockType::Gold, 0}, {Components::UnlockType::Video, 3}});
    prices.OnAfterDeserialize();
    EXPECT_EQ(prices.at(2).type, Components::UnlockType::Video);
    EXPECT_EQ(prices.at(2).value, 3);
    EXPECT_EQ(prices.count(1), 0u);
}

class SettingsTest : public roost_test::DataFixture {};

TEST_F(SettingsTest, TheStandInReadsItsPackagedSettings) {
    // The variable overrides the packaged source, so one inherited from the shell would spoil the
    // first half.
    unsetenv("ROOST_REMOTE_CONFIG");
    firebase::FirebaseApp::LoadSettings();
    EXPECT_EQ(firebase::FirebaseApp::settings().dependencyStatus, firebase::DependencyStatus::Available);
    const auto& s = rc::FirebaseRemoteConfig::settings();
    EXPECT_EQ(s.source, "remote_config.json");
    EXPECT_DOUBLE_EQ(s.latencySeconds, 0.6);
    EXPECT_EQ(s.forceFetch, rc::ForcedFetch::None);

    setenv("ROOST_REMOTE_CONFIG", "https://config.roost.example/values.json", 1);
    firebase::FirebaseApp::LoadSettings();
    // Removed before the check, so it cannot leak into later tests.
    unsetenv("ROOST_REMOTE_CONFIG");
    EXPECT_EQ(rc::FirebaseRemoteConfig::settings().source, "https://config.roost.example/values.json");
}

TEST_F(SettingsTest, RemoteValuesFromAFileAddressThroughTheHttpClient) {
    const std::string path = WriteDataFile("values.json", R"({"free_shuffle": "4", "enable_gdpr": true})");
    rc::FirebaseRemoteConfig::settings().source = "file://" + path;
    rc::FirebaseRemoteConfig::settings().latencySeconds = 0;
    auto& remote = rc::FirebaseRemoteConfig::DefaultInstance();
    // The default of 1 differs from the fetched 4, so the number alone shows which one is in
    // force.
    remote.SetDefaultsAsync({{"free_shuffle", std::int64_t{1}}, {"free_undo", std::int64_t{5}}}, nullptr);

    std::optional<rc::FetchTask> task;
    remote.FetchAsync(std::chrono::seconds(0), [&](const rc::FetchTask& t) { task = t; });
    for (int i = 0; i < 300 && !task; ++i) Frames(1);
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->IsFaulted) << task->Error;
    EXPECT_EQ(remote.Info().LastFetchStatus, rc::LastFetchStatus::Success);
    EXPECT_EQ(remote.GetValue("free_shuffle").LongValue(), 1) << "fetched values wait for activation";

    std::optional<bool> changed;
    remote.ActivateAsync([&](bool c) { changed = c; });
    Frames(2);
    EXPECT_EQ(changed, true);
    EXPECT_EQ(remote.GetValue("free_shuffle").LongValue(), 4);
    EXPECT_EQ(remote.GetValue("free_shuffle").Source(), rc::ValueSource::RemoteValue);
    EXPECT_TRUE(remote.GetValue("enable_gdpr").BooleanValue());
    EXPECT_EQ(remote.GetValue("free_undo").Source(), rc::ValueSource::DefaultValue);
    // A key with neither a fetched value nor a default still gives a value, with an empty text,
    // not an error.
    EXPECT_EQ(remote.GetValue("unknown").Source(), rc::ValueSource::StaticValue);
    EXPECT_EQ(remote.GetValue("unknown").StringValue(), "");
    EXPECT_NE(rc::FormatTime(remote.Info().FetchTime), "never");
}

}  // namespace
