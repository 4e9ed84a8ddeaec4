// The calendar of a headless run steps with its frames from --now: active days count by the
// local date of that clock, a clock set back counts nothing twice, the loading time is the time
// the frames spent loading, and `clock +SECONDS` jumps the event stamps forward.
#include <gtest/gtest.h>

#include <string>

#include "RoostProcess.h"
#include "engine/core/Clock.h"

namespace e2e {
namespace {

double SecondsBetween(const std::string& fromIso, const std::string& toIso) {
    const auto from = engine::Clock::ParseIso8601(fromIso.c_str());
    const auto to = engine::Clock::ParseIso8601(toIso.c_str());
    EXPECT_TRUE(from && to) << fromIso << " " << toIso;
    if (!from || !to) return 0;
    return static_cast<double>((*to - *from).count()) / 1e6;
}

ProcessResult RunAt(const RoostProcess& roost, const std::string& now, const std::string& script) {
    return roost.Start("TZ=UTC", "--headless --now " + now + " --script " + script);
}

TEST(ClockScriptTest, ActiveDaysFollowTheCalendarOfNowAndABackwardClockCountsNothingTwice) {
    RoostProcess roost;
    const auto script = roost.Write("run.txt", "wait 10\nquit\n");
    struct Run {
        const char* now;
        int day;      // SaveGameData.UserActiveDay after the run
        int session;  // UserActiveSession
        const char* lastDay;
    } runs[] = {
        {"2026-12-24T10:00:00", 0, 1, "2026-12-24T00:00:00+00:00"},
        {"2026-12-24T23:00:00", 0, 2, "2026-12-24T00:00:00+00:00"},  // same day
        {"2026-12-25T00:30:00", 1, 3, "2026-12-25T00:00:00+00:00"},  // the next day
        {"2026-12-20T09:00:00", 1, 4, "2026-12-25T00:00:00+00:00"},  // set back: kept
        {"2026-12-25T18:00:00", 1, 5, "2026-12-25T00:00:00+00:00"},  // that day again
        {"2026-12-27T08:00:00", 2, 6, "2026-12-27T00:00:00+00:00"},
    };
    for (const auto& r : runs) {
        const auto run = RunAt(roost, r.now, script.string());
        ASSERT_EQ(run.status, 0) << r.now << ": " << run.err;
        const auto save = roost.Record("SaveGameData");
        EXPECT_EQ(save["UserActiveDay"], r.day) << r.now;
        EXPECT_EQ(save["UserActiveSession"], r.session) << r.now;
        EXPECT_EQ(save["LastActiveDateTime"], r.lastDay) << r.now;
    }
    // The day in each run's events is the count of that run.
    const auto active = roost.LogLines("firebase_analytics", "general_user_active");
    ASSERT_EQ(active.size(), std::size(runs));
    for (std::size_t i = 0; i < active.size(); ++i)
        EXPECT_EQ(active[i]["params"]["day"]["value"], runs[i].day) << runs[i].now;
    EXPECT_EQ(roost.LogLines("firebase_analytics", "campaign_day_1").size(), 1u);
    EXPECT_EQ(roost.LogLines("firebase_analytics", "campaign_day_2").size(), 1u);
}

TEST(ClockScriptTest, LoadingTimeIsTheTimeTheFramesSpentLoading) {
    RoostProcess roost;
    const auto script = roost.Write("run.txt", "wait 12\nquit\n");
    const auto run = RunAt(roost, "2026-12-24T10:00:00Z", script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ends = roost.LogLines("firebase_analytics", "loading_end");
    ASSERT_EQ(ends.size(), 1u);
    // No app-open ad on a first run: the 7 s gate, then the next 0.1 s step and the scene start.
    const int loadingTime = ends[0]["params"]["loading_time"]["value"];
    EXPECT_GE(loadingTime, 7);
    EXPECT_LE(loadingTime, 9);
    // Stamped on the same clock: the loading screen started within the first frames of the run.
    const double sinceStart = SecondsBetween("2026-12-24T10:00:00Z", ends[0]["time"]);
    EXPECT_GT(sinceStart, loadingTime - 1);
    EXPECT_LE(sinceStart, loadingTime + 0.5);
}

TEST(ClockScriptTest, AClockJumpMovesTheStampsWithoutRunningFrames) {
    RoostProcess roost;
    const auto script = roost.Write("run.txt", "wait 10\nclock +7200\ntap BtnReplay\nwait 1\nquit\n");
    const auto run = RunAt(roost, "2026-12-24T10:00:00Z", script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto starts = roost.LogLines("firebase_analytics", "level_start");
    const auto ends = roost.LogLines("firebase_analytics", "loading_end");
    ASSERT_EQ(starts.size(), 2u);  // level 1 at the first start, then the replay
    ASSERT_EQ(ends.size(), 1u);
    // The replay comes two hours and a frame or two after the first start of level 1.
    EXPECT_LT(SecondsBetween(ends[0]["time"], starts[0]["time"]), 1);
    const double gap = SecondsBetween(starts[0]["time"], starts[1]["time"]);
    EXPECT_GE(gap, 7200);
    EXPECT_LT(gap, 7200 + 3);

    const auto bad = roost.Write("bad.txt", "clock 5\n");
    const auto refused = RunAt(roost, "2026-12-24T10:00:00Z", bad.string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("bad.txt:1: usage: clock +SECONDS"), std::string::npos) << refused.err;

    const auto badNow = roost.Headless("--now yesterday --frames 1");
    EXPECT_EQ(badNow.status, 2);
}

}  // namespace
}  // namespace e2e
