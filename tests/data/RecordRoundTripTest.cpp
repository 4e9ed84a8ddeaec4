// Every stored record through its one writer and reader: a record with every member away from
// its default reads back and writes out byte for byte; a member of the wrong type keeps its
// default while the rest is read; text that is not a JSON object is refused (player records)
// or read as the defaults (the packaged assets).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "data/GameConfig.h"
#include "data/IntegrationSettings.h"
#include "data/SaveGameData.h"
#include "data/SettingData.h"
#include "data/UserData.h"
#include "DataFixture.h"

namespace {

using engine::Json;
using Problems = std::vector<std::string>;

// The test puts bad in place of the sample's value at member and expects exactly one report that
// contains problem. Wrong type covers range as well as kind: 4294967296 is 2^32, a valid JSON
// number that a 32-bit member cannot hold and that would turn into 0 if it were simply narrowed.
struct Fault {
    const char* member;  // JSON pointer
    const char* bad;     // a value of the wrong type
    const char* problem; // what the reader reports
};

// Wraps one record class in std::function members, so that classes with different readers and
// writers run through the same three tests. Everything is exchanged as text, because the tests
// compare bytes. To add a record, add a case in Cases(); the tests themselves name no record
// class.
struct RecordCase {
    const char* name;
    /// A fresh record's text.
    std::function<std::string()> defaults;
    /// Read the text, then write the record out; nothing when the text was refused.
    std::function<std::optional<std::string>(const std::string&, Problems&)> reread;
    /// A text with every member away from its default, in stored order.
    std::function<Json()> sample;
    // Decides how deep Members() looks. With true, a section that lacks one inner member is
    // noticed, not just a section that is absent as a whole.
    bool sections;          // members are grouped in sections one level down
    // True where reread gives nothing for text that is not an object; the last test picks its
    // expectations by this flag.
    bool refusesUnreadable; // false: the defaults are used instead
    std::vector<Fault> faults;
};

// googletest finds this overload by argument type and uses it for the parameter in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// R needs a static Parse that takes the text and a list for problems and returns something that
// can be empty, and a ToJsonText on the result. UserData, SettingData and SaveGameData are read
// this way.
template <class R>
std::optional<std::string> ReadPlayerRecord(const std::string& text, Problems& problems) {
    auto r = R::Parse(text, &problems);
    // An empty result stands for refusal, so it cannot be mistaken for a record that was read as
    // its defaults.
    if (!r) return std::nullopt;
    return r->ToJsonText();
}

// The assets report through the log; non-objects fall back to the defaults.
template <class Read>
std::optional<std::string> ReadAsset(const std::string& text, Problems& problems, Read read) {
    // The capture has to exist before read runs, since it is the only way the reader's complaints
    // get into problems. It ends with this function, so each reread starts with its own entries.
    engine::ScopedLogCapture capture;
    // The last argument turns exceptions off: text that does not parse gives a discarded value
    // instead of a throw.
    Json json = Json::parse(text, nullptr, false);
    // A discarded value is swapped for null, so the reader is handed an ordinary JSON value that
    // is not an object. Texts such as [1,2] do parse and reach the reader unchanged.
    std::string out = read(json.is_discarded() ? Json() : json);
    // Everything above or below Info counts as a problem, so a stray warning during a good read
    // fails the round trip too.
    for (const auto& e : capture->entries())
        if (e.level != engine::LogLevel::Info) problems.push_back(e.text);
    return out;
}

// The two lists run side by side: key 1 goes with the first value and key 2 with the second. Types
// 0 and 1 are accepted by the reader, while the type 7 used in the faults of GameConfig is not.
Json Requirements() {
    return Json::parse(R"({"keyData":[1,2],"valueData":[{"type":0,"value":100},{"type":1,"value":3}]})");
}

// The list is a local static, built on the first call, so it does not depend on the order in which
// globals of other source files are initialised.
const std::vector<RecordCase>& Cases() {
    static const std::vector<RecordCase> cases{
        {"UserData", [] { return UserData().ToJsonText(); }, ReadPlayerRecord<UserData>,
         [] {
             // The only value of a bool away from its default is the opposite one. Whoever changes
             // a default in the class has to flip it here as well, or the completeness check of
             // the first test fails.
             return Json{{"CurrentLevel", 41},   {"CurrentChallengeLevel", 7}, {"Gem", 1250},
                         {"Key", 3},             {"IsFirstOpen", false},      {"IsFirstTimePlaying", false},
                         {"IsShowIntro", true},  {"IsAcceptGDPR", true},      {"IsReceiveFreeSkin", true}};
         },
         false, true,
         {{"/Gem", R"("many")", "member \"Gem\" is not a 32-bit integer"},
          {"/CurrentLevel", "4294967296", "member \"CurrentLevel\" is not a 32-bit integer"},
          {"/IsFirstOpen", "1", "member \"IsFirstOpen\" is not a bool"}}},
        {"SettingData", [] { return SettingData().ToJsonText(); }, ReadPlayerRecord<SettingData>,
         [] {
             return Json{{"HasRate", true}, {"Sound", false}, {"Music", false}, {"Notification", false}, {"Vibration", true}};
         },
         false, true, {{"/Sound", R"("on")", "member \"Sound\" is not a bool"}}},
        {"SaveGameData", [] { return SaveGameData().ToJsonText(); }, ReadPlayerRecord<SaveGameData>,
         [] {
             // Json's brace rules matter here: a list of pairs that each begin with a string, such
             // as {{"3", 1}}, becomes an object, while {0, 2} becomes an array. The date goes
             // through ToIso8601 so that its text has the very form the writer produces.
             return Json{{"NumLevelCompleted", 40},
                         {"NumChallengeCompleted", 6},
                         {"NumVideoAdView", 9},
                         {"NumInterAdView", 12},
                         {"UserActiveSession", 30},
                         {"UserActiveDay", 5},
                         {"LastActiveDateTime", DateTime::FromParts(2026, 3, 14, 10, 20, 30).ToIso8601()},
                         {"selectedBranch", 2},
                         {"unlockedBranchs", {0, 2}},
                         {"BranchUnlockCount", {{"3", 1}}},
                         {"selectedBackground", 1},
                         {"unlockBackgrounds", {0, 1}},
                         {"BackgroundUnlockCount", {{"4", 2}, {"5", 1}}},
                         {"selectedBirdSkin", 1},
                         {"unlockBirdSkins", {0, 1}},
                         {"BirdSkinUnlockCount", {{"2", 1}}},
                         {"freeBranch", 0},
                         {"freeShuffle", 0},
                         {"freeUndo", 2},
                         {"currentStage", 2},
                         {"isFirstLoad", false},
                         {"unlockChallenge", true}};
         },
         false, true,
         {{"/unlockedBranchs", R"([0,"x"])", "member \"unlockedBranchs\" is not a list of 32-bit integers"},
          {"/BranchUnlockCount", R"({"a":1})", "member \"BranchUnlockCount\" is not a map of decimal ids to integers"},
          {"/LastActiveDateTime", R"("yesterday")", "member \"LastActiveDateTime\" is not an ISO 8601 date-time"},
          {"/isFirstLoad", R"("yes")", "member \"isFirstLoad\" is not a bool"}}},
        {"GameConfig", [] { return Consts::GameConfig().ToJson().dump(); },
         [](const std::string& text, Problems& p) {
             // FromJson takes a parsed value and has no list for problems, so ReadAsset does the
             // parsing around it and gathers the reports from the log.
             return ReadAsset(text, p, [](const Json& j) { return Consts::GameConfig::FromJson(j).ToJson().dump(); });
         },
         [] {
             // The ids inside TimeConfig stand in ascending order, 0 before 3, as a map keyed by
             // number writes them. Another order could break the byte comparison though the
             // content is equal.
             return Json{{"gemGiftFirstOpen", 100},
                         {"gemWinLevel", 30},
                         {"gemMultiplyByWatchAd", 3},
                         {"EnableTime", true},
                         {"TimeConfig", {{"0", 60}, {"3", 10}}},
                         {"TimeInterval", 45},
                         {"levelUnlockChallenge", 20},
                         {"CustomClassicLevel", "classic text"},
                         {"CustomChallengeLevel", "challenge text"},
                         {"SwapBranchEachLevel", false},
                         {"RandomBirdEachLevel", false},
                         {"LevelForSkipHelper", 2},
                         {"LevelForUndoHelper", 4},
                         {"LevelForBranchHelper", 6},
                         {"LevelForShuffleHelper", 8},
                         {"FreeBranch", 2},
                         {"FreeShuffle", 3},
                         {"FreeUndo", 6},
                         {"BackgroundManagerConfig", Requirements()},
                         {"BranchManagerConfig", Requirements()},
                         {"BirdSkinManagerConfig", Requirements()}};
         },
         false, false,
         {{"/TimeConfig", "[1]", "member \"TimeConfig\" is not a map of decimal ids to integers"},
          {"/CustomClassicLevel", "5", "member \"CustomClassicLevel\" is not a text"},
          {"/BranchManagerConfig", R"({"keyData":[1],"valueData":[{"type":7,"value":1}]})",
           "member \"BranchManagerConfig\": unlock type 7 is unknown"},
          {"/BirdSkinManagerConfig", R"({"keyData":[1],"valueData":5})", "member \"BirdSkinManagerConfig\": valueData is not a list"}}},
        {"ISSettings", [] { return IntegrationSettings::SettingsAsset().ToJson().dump(); },
         [](const std::string& text, Problems& p) {
             return ReadAsset(text, p, [](const Json& j) { return IntegrationSettings::SettingsAsset::FromJson(j).ToJson().dump(); });
         },
         [] {
             // Each value is built from its own key, for instance unit_AndroidBanner, so no two
             // are alike and a reader that swaps two members is caught. The keys follow the stored
             // order.
             Json ads = Json::object();
             for (const char* key : {"_AndroidBanner", "_IOSBanner", "_AndroidInter", "_IOSInter", "_AndroidReward", "_IOSReward",
                                     "_AndroidRewardInter", "_IOSRewardInter", "_AndroidOpenAd", "_AndroidOpenAd2",
                                     "_AndroidOpenAd3", "_IOSOpenAd", "_IOSOpenAd2", "_IOSOpenAd3", "_MaxAndroidAppId",
                                     "_MaxIOSAppId", "_MaxAndroidBanner", "_MaxIOSBanner", "_MaxAndroidInter", "_MaxIOSInter",
                                     "_MaxAndroidReward", "_MaxIOSReward", "_MaxUserId", "_MaxTestDevices"})
                 ads[key] = std::string("unit") + key;
             // The fault at /_Debugging replaces a whole section. The expected record then gets
             // all four of its members back at their defaults, with one report for the section
             // rather than one for each member.
             return Json{{"_General",
                          {{"_PackageNameIOS", "id123"},
                           {"_LinkPolicy", "https://example.org/policy"},
                           {"_StoreUrl", "https://example.org/store"},
                           {"_ProbeUrl", "http://example.org/probe"},
                           {"_ProbeMarker", "ok"},
                           {"_CrossPromoServerUrl", "https://promo.example.org"}}},
                         {"_RemoteConfig",
                          {{"_LevelStartShowInter", 3},
                           {"_WaitTimeBetweenShowInter", 30},
                           {"_WaitTimeAfterShowReward", 20},
                           {"_WaitTimeBetweenShowOpenAd", 15},
                           {"_RateShowRewardInter", 50},
                           {"_FirstLevelShowRate", 5},
                           {"_NumberLevelBetweenShowRate", 10},
                           {"_LevelForTutorial", 2},
                           {"_EnableGDPR", true},
                           {"_ShowInterWhenClickButton", true}}},
                         {"_AdConfig", ads},
                         {"_Debugging", {{"_EnableDebug", true}, {"_EnableButtonDebug", true}, {"_EnableDebugLog", true}, {"_EnableFPS", true}}}};
         },
         true, false,
         {{"/_General/_LinkPolicy", "3", "member \"_LinkPolicy\" is not a text"},
          {"/_RemoteConfig/_EnableGDPR", R"("no")", "member \"_EnableGDPR\" is not a bool"},
          {"/_Debugging", "true", "member \"_Debugging\" is not an object"}}},
    };
    return cases;
}

class RecordRoundTrip : public roost_test::DataFixture, public ::testing::WithParamInterface<RecordCase> {};

// The members a sample must cover: the record's own, or each section's.
std::vector<Json::json_pointer> Members(const Json& record, bool sections) {
    // Pointers are collected in document order, so comparing two such lists checks the names and
    // their order at once. A sectioned record gives entries like /_General/_LinkPolicy.
    std::vector<Json::json_pointer> out;
    for (const auto& [key, value] : record.items()) {
        // The text is parsed as a JSON pointer, so a top-level name containing a slash or a tilde
        // would have to be escaped first.
        Json::json_pointer top("/" + key);
        if (!sections) {
            out.push_back(top);
            continue;
        }
        for (const auto& [inner, unused] : value.items()) out.push_back(top / inner);
    }
    return out;
}

TEST_P(RecordRoundTrip, EveryMemberReadsBackAndWritesOutByteForByte) {
    const RecordCase& c = GetParam();
    // The member list comes from what the writer puts out, not from a list kept by hand: a member
    // added to a class fails this test until the sample has it too.
    const Json defaults = Json::parse(c.defaults());
    const Json sample = c.sample();
    // The sample is complete: the same members in the same order, each away from its default.
    const auto members = Members(defaults, c.sections);
    // This must stop the test, because the loop below looks up each default member in the constant
    // sample, where a missing one cannot be created.
    ASSERT_EQ(members, Members(sample, c.sections));
    // A member that the reader ignores would still pass the byte comparison if the sample held its
    // default, so equal values are not allowed.
    for (const auto& m : members) EXPECT_NE(sample[m], defaults[m]) << m.to_string() << " keeps its default in the sample";

    Problems problems;
    EXPECT_EQ(c.reread(sample.dump(), problems), sample.dump());
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Missing members keep their defaults.
    EXPECT_EQ(c.reread("{}", problems), c.defaults());
    EXPECT_TRUE(problems.empty());
}

TEST_P(RecordRoundTrip, AMemberOfTheWrongTypeKeepsItsDefaultAndIsReported) {
    const RecordCase& c = GetParam();
    const Json defaults = Json::parse(c.defaults());
    for (const Fault& f : c.faults) {
        SCOPED_TRACE(f.member);
        const Json::json_pointer at(f.member);
        Json text = c.sample();
        // Starting from the full sample means the members before and after the faulty one must
        // still be read, not only the faulty one replaced.
        Json expected = text;
        // bad is itself JSON text, so its inner quotes decide the type: 1 is a number, "yes" in
        // quotes a string.
        text[at] = Json::parse(f.bad);
        expected[at] = defaults[at];
        Problems problems;
        EXPECT_EQ(c.reread(text.dump(), problems), expected.dump());
        // One fault gives one report. This stops the test on a mismatch, since the next line reads
        // the first entry.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(f.problem), std::string::npos) << problems[0];
    }
}

TEST_P(RecordRoundTrip, TextThatIsNoJsonObjectIsRefusedOrReadAsDefaults) {
    const RecordCase& c = GetParam();
    // The first text fails to parse, while the second and third are valid JSON of another kind, so
    // both the parser's and the reader's own check are exercised.
    for (const char* text : {"not json", "[1,2]", "\"UserData\"", ""}) {
        SCOPED_TRACE(text);
        Problems problems;
        auto out = c.reread(text, problems);
        if (c.refusesUnreadable) {
            EXPECT_EQ(out, std::nullopt);
            EXPECT_FALSE(problems.empty());
        } else {
            EXPECT_EQ(out, c.defaults());
        }
    }
}

// The record's name becomes the end of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Records, RecordRoundTrip, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
