/*
 * Checks how the player's records travel between DataManager and the preference store: the
 * defaults of a first run, round trips, the moment a save happens, and the handling of text that
 * cannot be read. Records are loaded when DataManager::Instance() first builds the manager, so a
 * test puts its stored text in place before that call. Restart() drops the manager and builds it
 * again, which leaves the store as the only link between two runs. The DateTime tests at the end
 * need no store; they fix the time zone instead, because the text form carries the local offset.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "data/GameConstants.h"
#include "data/DataManager.h"
#include "engine/storage/Preferences.h"
#include "DataFixture.h"

namespace {

using engine::Preferences;
using roost_test::DataFixture;

// Compared as exact text, so the order of the members counts as much as their values.
constexpr const char* kDefaultUser =
    R"({"CurrentLevel":0,"CurrentChallengeLevel":0,"Gem":0,"Key":0,"IsFirstOpen":true,"IsFirstTimePlaying":true,)"
    R"("IsShowIntro":false,"IsAcceptGDPR":false,"IsReceiveFreeSkin":false})";
constexpr const char* kDefaultSetting =
    R"({"HasRate":false,"Sound":true,"Music":true,"Notification":true,"Vibration":false})";
// freeBranch, freeShuffle and freeUndo come from the configuration, here at its defaults of 1, 1
// and 5. The minimum date is written without an offset.
constexpr const char* kDefaultSave =
    R"({"NumLevelCompleted":0,"NumChallengeCompleted":0,"NumVideoAdView":0,"NumInterAdView":0,)"
    R"("UserActiveSession":0,"UserActiveDay":0,"LastActiveDateTime":"0001-01-01T00:00:00","selectedBranch":0,)"
    R"("unlockedBranchs":[0],"BranchUnlockCount":{},"selectedBackground":0,"unlockBackgrounds":[0],)"
    R"("BackgroundUnlockCount":{},"selectedBirdSkin":0,"unlockBirdSkins":[0],"BirdSkinUnlockCount":{},)"
    R"("freeBranch":1,"freeShuffle":1,"freeUndo":5,"currentStage":0,"isFirstLoad":true,"unlockChallenge":false})";

// A run ends and the next one starts from the store.
DataManager& Restart() {
    // Whatever was changed in memory but not saved is lost here. Callers go on with the returned
    // reference, not one taken before the reset.
    DataManager::Reset();
    return DataManager::Instance();
}

class DataManagerTest : public DataFixture {};

TEST_F(DataManagerTest, FirstRunWritesTheThreeDefaultRecords) {
    ASSERT_TRUE(Preferences::Keys().empty());
    DataManager& dm = DataManager::Instance();

    // The exact list also shows that a first run sets aside no unreadable copy and stores no other
    // record.
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"SaveGameData", "SettingData", "UserData"}));
    EXPECT_EQ(Preferences::GetString(Consts::GameConstants::PLAYER_PREF_USER_DATA), kDefaultUser);
    EXPECT_EQ(Preferences::GetString(Consts::GameConstants::PLAYER_PREF_SETTING_DATA), kDefaultSetting);
    EXPECT_EQ(Preferences::GetString(Consts::GameConstants::PLAYER_PREF_SAVE_GAME_DATA), kDefaultSave);
    EXPECT_TRUE(dm.UserData.IsFirstOpen());
    EXPECT_TRUE(dm.SaveGameData.LastActiveDateTime.IsMinValue());
    // No stored text on a first run, so nothing is logged as loaded.
    EXPECT_EQ(log->CountContaining("User Data: "), 0);
    EXPECT_EQ(log->Count("Save Setting"), 1);
}

TEST_F(DataManagerTest, NewRecordTakesTheFreeAllowancesOfTheConfiguration) {
    // The configuration has to change before the record is constructed, since the constructor
    // takes the allowances from it. FreeShuffle is left alone and still gives 1.
    Consts::GameConfig::Instance().FreeUndo = 9;
    Consts::GameConfig::Instance().FreeBranch = 0;
    SaveGameData fresh;
    EXPECT_EQ(fresh.freeUndo, 9);
    EXPECT_EQ(fresh.freeBranch, 0);
    EXPECT_EQ(fresh.freeShuffle, 1);
    EXPECT_EQ(fresh.unlockedBranchs, std::vector<int>{0});
    EXPECT_EQ(fresh.unlockBirdSkins, std::vector<int>{0});
}

TEST_F(DataManagerTest, RecordsRoundTripThroughTheStore) {
    DataManager& dm = DataManager::Instance();
    // The setters of UserData and SettingData save by themselves; the plain members of
    // SaveGameData below reach the store only through SaveGame().
    dm.UserData.SetGem(1234);
    dm.UserData.SetCurrentLevel(41);
    dm.UserData.SetIsFirstOpen(false);
    dm.SettingData.SetMusic(false);
    dm.SettingData.SetHasRate(true);
    dm.SaveGameData.unlockedBranchs = {0, 3};
    dm.SaveGameData.BranchUnlockCount[4] = 2;
    // JSON member names are text, so the integer key is written as "-1" and must come back as a
    // negative number.
    dm.SaveGameData.BirdSkinUnlockCount[-1] = 7;
    dm.SaveGameData.LastActiveDateTime = DateTime::FromParts(2026, 7, 1, 0, 0, 0);
    // Zero differs from the default of 5, so this shows that a used-up allowance is not filled
    // again on loading.
    dm.SaveGameData.freeUndo = 0;
    dm.SaveGameData.UserActiveSession = 17;
    dm.SaveGame();
    // Kept for the comparison after the restart, where loading has to give back the same text.
    const std::string storedSave = Preferences::GetString("SaveGameData");
    EXPECT_NE(storedSave.find(R"("unlockedBranchs":[0,3])"), std::string::npos);
    EXPECT_NE(storedSave.find(R"("BranchUnlockCount":{"4":2})"), std::string::npos);
    EXPECT_NE(storedSave.find(R"("BirdSkinUnlockCount":{"-1":7})"), std::string::npos);

    DataManager& next = Restart();
    EXPECT_EQ(next.UserData.Gem(), 1234);
    EXPECT_EQ(next.UserData.CurrentLevel(), 41);
    EXPECT_FALSE(next.UserData.IsFirstOpen());
    EXPECT_FALSE(next.SettingData.Music());
    EXPECT_TRUE(next.SettingData.HasRate());
    EXPECT_EQ(next.SaveGameData.unlockedBranchs, (std::vector<int>{0, 3}));
    EXPECT_EQ(next.SaveGameData.BranchUnlockCount.size(), 1u);
    EXPECT_EQ(next.SaveGameData.BranchUnlockCount.at(4), 2);
    EXPECT_EQ(next.SaveGameData.BirdSkinUnlockCount.at(-1), 7);
    EXPECT_EQ(next.SaveGameData.LastActiveDateTime, DateTime::FromParts(2026, 7, 1));
    EXPECT_EQ(next.SaveGameData.freeUndo, 0);
    EXPECT_EQ(next.SaveGameData.UserActiveSession, 17);
    // Loading and writing back changes nothing.
    EXPECT_EQ(Preferences::GetString("SaveGameData"), storedSave);
    EXPECT_TRUE(log->Contains(std::string("User Data: ") + Preferences::GetString("UserData")));
}

TEST_F(DataManagerTest, ReadersAcceptAnyOrderAndMissingMembers) {
    // Gem stands before CurrentLevel here, the reverse of the written order, and Unknown is a
    // member the record does not have.
    Preferences::SetString("UserData", R"({"Gem":50,"CurrentLevel":3,"Unknown":[1,2]})");
    Preferences::SetString("SettingData", R"({"Vibration":true})");
    Preferences::SetString("SaveGameData", R"({"unlockChallenge":true,"NumLevelCompleted":8})");
    DataManager& dm = DataManager::Instance();

    EXPECT_EQ(dm.UserData.Gem(), 50);
    EXPECT_EQ(dm.UserData.CurrentLevel(), 3);
    EXPECT_TRUE(dm.UserData.IsFirstOpen()) << "a missing member keeps the constructed default";
    EXPECT_TRUE(dm.SettingData.Vibration());
    EXPECT_TRUE(dm.SettingData.Sound());
    EXPECT_TRUE(dm.SaveGameData.unlockChallenge);
    EXPECT_EQ(dm.SaveGameData.NumLevelCompleted, 8);
    // The stored text has no freeUndo, so the value is the configured allowance, not zero.
    EXPECT_EQ(dm.SaveGameData.freeUndo, 5);
    EXPECT_EQ(dm.SaveGameData.unlockBackgrounds, std::vector<int>{0});
    // Written back whole, in table order; unknown members are not kept.
    EXPECT_EQ(Preferences::GetString("SettingData"),
              R"({"HasRate":false,"Sound":true,"Music":true,"Notification":true,"Vibration":true})");
    EXPECT_EQ(Preferences::GetString("UserData").find("Unknown"), std::string::npos);
    // Missing and unknown members are no damage: nothing is logged as an error and no copy of the
    // text is set aside.
    for (const auto& entry : log->entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
    EXPECT_FALSE(Preferences::HasKey(DataManager::UnreadableKey("UserData")));
}

TEST_F(DataManagerTest, SettersSaveAndNotifyEvenWithoutAChange) {
    DataManager& dm = DataManager::Instance();
    std::vector<std::string> calls;
    dm.OnUserChangeCallback.push_back([&] { calls.push_back("first:" + std::to_string(dm.UserData.Gem())); });
    dm.OnUserChangeCallback.push_back([&] { calls.push_back("second"); });
    dm.OnSettingChangeCallback.push_back([&] { calls.push_back("setting"); });
    // With the key gone, setting the same value can bring it back only if the setter writes
    // without comparing.
    Preferences::DeleteKey("UserData");

    dm.UserData.SetGem(dm.UserData.Gem());
    EXPECT_TRUE(Preferences::HasKey("UserData")) << "an unchanged value is still written";
    dm.UserData.SetGem(30);
    dm.SettingData.SetSound(false);
    // Observers run in the order they were added, once per setter call. "first:0" comes from the
    // unchanged value, and the setting observer hears nothing of the gem changes.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:0", "second", "first:30", "second", "setting"}));
    // One save comes from the first run writing its defaults, the other from SetSound.
    EXPECT_EQ(log->Count("Save Setting"), 2);
}

TEST_F(DataManagerTest, SaveGameDataReachesTheStoreOnlyWhenSaved) {
    DataManager::Instance().SaveGameData.freeUndo = 2;
    // The restart finds the record written on the first run, which still has 5.
    EXPECT_EQ(Restart().SaveGameData.freeUndo, 5) << "a run ending without a save loses the change";

    DataManager::Instance().SaveGameData.freeUndo = 2;
    DataManager::Instance().SaveGame();
    EXPECT_EQ(Restart().SaveGameData.freeUndo, 2);

    // A record passed to SaveGame() becomes the current one as well as the stored one, so both the
    // running manager and the next run show stage 2.
    SaveGameData replacement;
    replacement.currentStage = 2;
    DataManager::Instance().SaveGame(&replacement);
    EXPECT_EQ(DataManager::Instance().SaveGameData.currentStage, 2);
    EXPECT_EQ(Restart().SaveGameData.currentStage, 2);
}

TEST_F(DataManagerTest, SavesHeldTogetherReachTheStoreWhenTheOutermostHoldEnds) {
    DataManager& dm = DataManager::Instance();
    std::vector<std::string> calls;
    dm.OnUserChangeCallback.push_back([&] { calls.push_back("user:" + std::to_string(dm.UserData.Gem())); });
    {
        // Holds nest: the end of the inner one writes nothing, because the outer one is still
        // open.
        DataManager::SaveTogether outer(dm);
        dm.UserData.SetGem(40);
        {
            DataManager::SaveTogether inner(dm);
            dm.SaveGameData.selectedBackground = 2;
            dm.SaveGame();
        }
        // The store still has the first run's text, although SaveGame() was called and the inner
        // hold has ended.
        EXPECT_EQ(Preferences::GetString("SaveGameData").find("\"selectedBackground\":2"), std::string::npos)
            << "held until the outer hold ends";
        dm.UserData.SetGem(10);
        EXPECT_TRUE(calls.empty()) << "observers run once the records are stored";
    }
    // Two gem changes under one hold give a single call after the write, with the last value; 40
    // is never seen by an observer.
    EXPECT_EQ(calls, std::vector<std::string>{"user:10"});
    DataManager& next = Restart();
    EXPECT_EQ(next.UserData.Gem(), 10);
    EXPECT_EQ(next.SaveGameData.selectedBackground, 2);
}

// One damaged text and the key it is stored under.
struct Unreadable {
    const char* key;
    const char* text;
    bool partlyRead;  // the members that could be read survive
};

// GoogleTest finds this by the argument's type and uses it in place of a dump of the struct's
// bytes. PrintToString escapes characters that cannot be shown, such as the \xff case.
void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.key << " <- " << ::testing::PrintToString(std::string(u.text)); }

// The parameter interface is added on its own because DataFixture already brings the test base
// class; TestWithParam would bring a second one.
class UnreadableRecordTest : public DataFixture, public ::testing::WithParamInterface<Unreadable> {};

// Each damaged text must give one log line, a copy under the unreadable key and a readable record
// in its old place.
TEST_P(UnreadableRecordTest, IsLoggedKeptAndReplacedByWhatCanBeRead) {
    const Unreadable& c = GetParam();
    Preferences::SetString(c.key, c.text);
    DataManager& dm = DataManager::Instance();

    EXPECT_EQ(log->CountContaining(std::string("Stored ") + c.key + " cannot be read"), 1);
    EXPECT_EQ(Preferences::GetString(DataManager::UnreadableKey(c.key)), c.text);
    const std::string rewritten = Preferences::GetString(c.key);
    EXPECT_NE(rewritten, c.text);
    if (std::string(c.key) == "UserData") {
        // A single bad member costs only itself, so Gem stays 77. A text cut short is not JSON at
        // all, so its Gem is lost too, even though it stands before the cut.
        EXPECT_EQ(dm.UserData.Gem(), c.partlyRead ? 77 : 0);
        // The replacement must read back and write out as the same text, or the next run would
        // find damage again.
        EXPECT_EQ(UserData::Parse(rewritten)->ToJsonText(), rewritten);
    } else if (std::string(c.key) == "SaveGameData") {
        EXPECT_EQ(dm.SaveGameData.NumLevelCompleted, c.partlyRead ? 12 : 0);
        // None of the SaveGameData texts has a readable date: it is either "yesterday" or absent.
        EXPECT_TRUE(dm.SaveGameData.LastActiveDateTime.IsMinValue());
    } else {
        EXPECT_TRUE(dm.SettingData.Sound());
    }
}

// 4294967296 is 2 to the power of 32, too large for a 32-bit integer, so Key counts as unreadable
// while Gem is kept. Test names must be unique and the keys repeat, so the index is added: the
// first is UserData0, the last SaveGameData9.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableRecordTest,
    ::testing::Values(Unreadable{"UserData", "{\"Gem\":77,", false},   // cut short
                      Unreadable{"UserData", "", false},
                      Unreadable{"UserData", "[1,2,3]", false},          // JSON, not an object
                      Unreadable{"UserData", "{\"Gem\":77,\"CurrentLevel\":\"ten\"}", true},
                      Unreadable{"UserData", "{\"Gem\":77,\"Key\":4294967296}", true},
                      Unreadable{"SettingData", "garbage", false},
                      Unreadable{"SaveGameData", "{\"NumLevelCompleted\":12,\"LastActiveDateTime\":\"yesterday\"}", true},
                      Unreadable{"SaveGameData", "{\"NumLevelCompleted\":12,\"unlockedBranchs\":[0,\"x\"]}", true},
                      Unreadable{"SaveGameData", "{\"NumLevelCompleted\":12,\"BranchUnlockCount\":{\"a\":1}}", true},
                      Unreadable{"SaveGameData", "\xff\xfe{}", false}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.key + std::to_string(info.index); });

// Each restart replaces the broken text with a readable record, so the test has to store broken
// text again before the next one. Copies are numbered from 1, and a text already kept takes no new
// number.
TEST_F(DataManagerTest, EveryUnreadableTextIsKeptOnce) {
    Preferences::SetString("UserData", "first broken text");
    Restart();
    Preferences::SetString("UserData", "second broken text");
    Restart();
    Restart();  // a readable text now: nothing more is kept
    Preferences::SetString("UserData", "second broken text");
    Restart();  // the same text again is not kept twice
    EXPECT_EQ(Preferences::GetString(DataManager::UnreadableKey("UserData", 1)), "first broken text");
    EXPECT_EQ(Preferences::GetString(DataManager::UnreadableKey("UserData", 2)), "second broken text");
    EXPECT_FALSE(Preferences::HasKey(DataManager::UnreadableKey("UserData", 3)));
}

// The text form of the activity date, in a zone with summer time.
class DateTimeTest : public ::testing::Test {
protected:
    // The zone is one hour ahead of UTC in winter and two in summer; the rule string gives the
    // change dates, so no zone database is needed. tzset makes the C library take up the new
    // value.
    void SetUp() override {
        if (const char* tz = getenv("TZ")) saved_ = tz, hadTz_ = true;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // Puts the zone back for the tests that follow in this process. hadTz_ tells an unset TZ from
    // an empty one, which the saved string alone could not.
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string saved_;
    bool hadTz_ = false;
};

// January gets +01:00 and July +02:00, while the minimum value has no offset. 250000 microseconds
// are written as .25, without trailing zeros. Each text is also read back to the same value.
TEST_F(DateTimeTest, WritesIso8601WithTheLocalOffset) {
    struct Case {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {DateTime::FromParts(2026, 1, 15), "2026-01-15T00:00:00+01:00"},
        {DateTime::FromParts(2026, 7, 15, 23, 59, 58), "2026-07-15T23:59:58+02:00"},
        {DateTime::FromParts(2026, 7, 15, 8, 0, 0, 250000), "2026-07-15T08:00:00.25+02:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        EXPECT_EQ(DateTime::Parse(c.text), c.value) << c.text;
    }
}

TEST_F(DateTimeTest, ReadsOtherOffsetsAsLocalTime) {
    // Midnight UTC is 01:00 local in January.
    EXPECT_EQ(DateTime::Parse("2026-01-15T00:00:00Z"), DateTime::FromParts(2026, 1, 15, 1));
    // Midnight at -04:30 is 04:30 UTC, which is 06:30 in local summer time.
    EXPECT_EQ(DateTime::Parse("2026-07-15T00:00:00-04:30"), DateTime::FromParts(2026, 7, 15, 6, 30));
    // The seventh digit is cut off, not rounded: .1234567 gives 123456 microseconds.
    EXPECT_EQ(DateTime::Parse("2026-07-15T00:00:00.1234567+02:00"), DateTime::FromParts(2026, 7, 15, 0, 0, 0, 123456));
    // Refused in turn: no text, a day that does not exist, a date without a time, hour 24, an
    // incomplete offset, text after the offset, year zero, and a point without digits.
    for (const char* bad : {"", "2026-02-30T00:00:00", "2026-01-15", "2026-01-15T24:00:00", "2026-01-15T00:00:00+1",
                            "2026-01-15T00:00:00+01:00x", "0000-01-01T00:00:00", "2026-01-15T00:00:00."})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST_F(DateTimeTest, FarYearsReadBackOrAreRefused) {
    // Beyond the span of the system clock's nanoseconds.
    const auto far = DateTime::Parse("9818-07-15T08:00:00.25+02:00");
    ASSERT_TRUE(far);
    EXPECT_EQ(far, DateTime::FromParts(9818, 7, 15, 8, 0, 0, 250000));
    // The year must also survive being written, not only being read.
    EXPECT_EQ(DateTime::Parse(far->ToIso8601()), far);
    // Instants whose local time would need a five-digit or zero year.
    EXPECT_FALSE(DateTime::Parse("9999-12-31T23:59:59-12:00"));
    // This instant is 20:00 of the day before in local time, which falls in year zero. One hour of
    // offset, as in the next check, lands exactly on the minimum value and is accepted.
    EXPECT_FALSE(DateTime::Parse("0001-01-01T00:00:00+05:00"));
    EXPECT_EQ(DateTime::Parse("0001-01-01T00:00:00+01:00"), DateTime::MinValue());
}

TEST_F(DateTimeTest, TodayIsLocalMidnight) {
    const DateTime today = DateTime::Today();
    // Date() drops the time of day, so a value already at midnight must come back unchanged.
    EXPECT_EQ(today, today.Date());
    // Today is taken before Now, so the clock can only have moved forward between them.
    EXPECT_LE(today, DateTime::Now());
    EXPECT_LT(DateTime::Now().SecondsSince(today), 86400.0);
}

}  // namespace
