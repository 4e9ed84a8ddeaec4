// The readable line the analytics front writes to the debug console.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"

namespace {

using Map = AnalyticController::StringMap;
using ConsoleLineTest = roost_test::AnalyticsFixture;

// One row of the table: the event and optional map go into LogDic, and expected is the whole
// console line, markup included.
struct LineCase {
    const char* what;
    const char* event;
    std::optional<Map> map;  // none: no map at all
    const char* expected;
};

}  // namespace

TEST_F(ConsoleLineTest, LogDicWritesTheEntriesInsideTheColourMarkup) {
    // A missing map and an empty one are separate cases: the first prints the bare event name, the
    // second adds " : {}". The last row gives its keys as b, a, c, so a sorted map would fail it,
    // and its empty value still prints its key.
    const LineCase cases[] = {
        {"no map: no separator", "loading_start", std::nullopt,
         "[<color=orange>Analytics</color>] <color=yellow>loading_start</color>"},
        {"empty map", "x", Map{}, "[<color=orange>Analytics</color>] <color=yellow>x : {}</color>"},
        {"one entry", "rate_show", Map{{"rate_position", "5"}},
         "[<color=orange>Analytics</color>] <color=yellow>rate_show : {rate_position : 5}</color>"},
        {"entries separated by '; ' in map order", "e", Map{{"b", "1"}, {"a", ""}, {"c", "x y"}},
         "[<color=orange>Analytics</color>] <color=yellow>e : {b : 1; a : ; c : x y}</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Console entries add up across rows; without clearing, the second row would also see the
        // first row's line.
        log->Clear();
        analytics->LogDic(c.event, c.map ? &*c.map : nullptr);
        // Comparing with a one-element list also fails on a second line, not just on a wrong text.
        EXPECT_EQ(ConsoleLines(), std::vector<std::string>{c.expected});
    }
}

TEST_F(ConsoleLineTest, LogStringLeavesOutTheSeparatorForAnEmptyDescription) {
    analytics->LogString("a", "");
    analytics->LogString("b", "desc");
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"[<color=orange>Analytics</color>] <color=yellow>a</color>",
                                                         "[<color=orange>Analytics</color>] <color=yellow>b : desc</color>"}));
}

TEST_F(ConsoleLineTest, SceneStartWritesTheTestLineOnceEvenBeforeTheServicesAreUp) {
    // The flag is dropped before the first frame runs; three frames then give a repeated line the
    // chance to show up.
    main->IsFirebaseInitialized = false;
    Frames(3);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"[<color=orange>Analytics</color>] <color=yellow>Test analytics</color>"});
    EXPECT_TRUE(Events().empty()) << "the test line is not an event";
}
