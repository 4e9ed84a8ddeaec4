// The event log file: where it is, one JSON object a line, typed parameters, and writes that
// never fail the caller.
#include <gtest/gtest.h>

#include <fstream>
#include <cctype>
#include <thread>

#include "AnalyticsFixture.h"
#include "engine/core/Application.h"
#include "sdk/EventLog.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/firebase/FirebaseAnalytics.h"

using engine::Json;

namespace {
using EventLogTest = roost_test::AnalyticsFixture;

// "YYYY-MM-DDTHH:MM:SS.mmmZ": digits where the pattern has '9'.
bool IsUtcTimestamp(const std::string& text) {
    // Checks the shape only: month 99 would pass, while a missing millisecond digit fails on the
    // length. The cast to unsigned char is needed because isdigit is undefined for negative char
    // values.
    const std::string pattern = "9999-99-99T99:99:99.999Z";
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
    return true;
}

// Returns the lines unparsed, so tests can count them and look at the exact text on disk.
std::vector<std::string> RawLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST_F(EventLogTest, LivesInTheDataFolderAndFollowsIt) {
    EXPECT_EQ(sdk::EventLog::Path(), (dataDir / "events.jsonl").string());
    analytics->LogEvent("first");
    EXPECT_TRUE(std::filesystem::exists(dataDir / "events.jsonl")) << "the folder is made on the first event";

    // The second folder lies inside the first, so the fixture's cleanup removes it too.
    const auto other = dataDir / "elsewhere";
    engine::Application::SetPersistentDataPath(other.string());
    analytics->LogEvent("second");
    // One LogEvent writes two lines, one for each service. Two lines in each file show that the
    // second event went to the new folder and left the old file alone.
    EXPECT_EQ(RawLines((other / "events.jsonl").string()).size(), 2u);  // both services
    EXPECT_EQ(RawLines((dataDir / "events.jsonl").string()).size(), 2u);
}

TEST_F(EventLogTest, EachLineIsOneObjectWithServiceEventTypedParamsAndTime) {
    // This call goes to the analytics service alone, hence a single line. The integer does not fit
    // in 32 bits, so a narrowing on the way to the file would change it.
    analytics->LogEventFirebase("mixed", {firebase::analytics::Parameter("s", "text"),
                                          firebase::analytics::Parameter("i", std::int64_t{-9'000'000'000}),
                                          firebase::analytics::Parameter("r", 0.5)});
    const auto lines = RawLines(sdk::EventLog::Path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);

    const Json e = Json::parse(lines[0]);
    // Collecting the keys in iteration order pins the order of the fields in the line, which a
    // lookup by name would not notice.
    std::vector<std::string> keys;
    for (const auto& [key, value] : e.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"service", "event", "params", "time"}));
    EXPECT_EQ(e["service"], "firebase_analytics");
    EXPECT_EQ(e["event"], "mixed");
    EXPECT_EQ(e["params"], Json::parse(R"({"s":{"type":"string","value":"text"},
                                           "i":{"type":"int","value":-9000000000},
                                           "r":{"type":"real","value":0.5}})"));
    EXPECT_TRUE(IsUtcTimestamp(e["time"].get<std::string>())) << e["time"];
}

TEST_F(EventLogTest, TextsOutsideUtf8AndQuotesStillMakeValidLines) {
    // The bytes FF and FE never occur in UTF-8, and the other text holds a quote and a line break.
    // An unescaped break would split the record and make the line count 2.
    appsflyer::AppsFlyer::SendEvent("odd", {{"bad", std::string("\xff\xfe", 2)}, {"quote", "a\"b\nc"}});
    const auto lines = RawLines(sdk::EventLog::Path());
    ASSERT_EQ(lines.size(), 1u);
    const Json e = Json::parse(lines[0]);
    EXPECT_EQ(e["params"]["quote"]["value"], "a\"b\nc");
    // Only the type is checked for the bad bytes; what replaces them in the value is left open.
    EXPECT_EQ(e["params"]["bad"]["type"], "string");
}

TEST_F(EventLogTest, AnUnwritableFileIsAWarningNotAFailure) {
    std::filesystem::create_directories(dataDir / "events.jsonl");  // a folder where the file should be
    EXPECT_NO_THROW(analytics->LogEvent("lost"));
    // At least one, not exactly one: a single LogEvent writes for two services, and the number of
    // warnings is not part of the rule.
    EXPECT_GE(log->CountContaining("Event log: cannot open"), 1);
    EXPECT_EQ(log->CountContaining("lost : {}"), 1) << "the game's own line is still written";
}

TEST_F(EventLogTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 6, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            // The amount differs for each call, from 0 for the first thread to 5.049 for the last.
            for (int i = 0; i < kEach; ++i)
                revenue->LogRevenue(appsflyer::MediationNetwork::ApplovinMax, "applovin", "INTER", t + i / 1000.0, "USD");
        });
    for (auto& th : threads) th.join();
    // Threads are joined before reading. Two writes mixed together would fail the parse inside
    // Events, and a lost one would make the count less than 6 x 50 = 300.
    const auto events = Events();  // every line parses
    EXPECT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
}
