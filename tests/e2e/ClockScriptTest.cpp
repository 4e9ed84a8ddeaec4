// The calendar of a headless run steps with its frames from --now: active days count by the
// local date of that clock, a clock set back counts nothing twice, the loading time is the time
// the frames spent loading, `clock +SECONDS` jumps the event stamps and the ads' waits forward,
// and `clock =SECONDS` puts the gap clock exactly on a rule's boundary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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
    // A first run shows no app-open ad and does not wait for one; a returning player's start
    // waits 7 s for one (none fills here), then the next 0.1 s step and the scene start.
    struct Case {
        const char* run;
        int least, most;
    };
    const Case cases[] = {{"first", 0, 2}, {"returning", 7, 9}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].run);
        const auto run = RunAt(roost, "2026-12-24T10:00:00Z", script.string());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto ends = roost.LogLines("firebase_analytics", "loading_end");
        ASSERT_EQ(ends.size(), i + 1);
        const int loadingTime = ends[i]["params"]["loading_time"]["value"];
        EXPECT_GE(loadingTime, cases[i].least);
        EXPECT_LE(loadingTime, cases[i].most);
        // Stamped on the same clock: the loading screen started within the first frames of the run.
        const double sinceStart = SecondsBetween("2026-12-24T10:00:00Z", ends[i]["time"]);
        EXPECT_GT(sinceStart, loadingTime - 1);
        EXPECT_LE(sinceStart, loadingTime + 0.5);
    }
}

TEST(ClockScriptTest, AClockJumpMovesTheStampsWithoutRunningFrames) {
    RoostProcess roost;
    const auto script =
        roost.Write("run.txt", "await active BtnReplay 15\nclock +7200\ntap BtnReplay\nwait 1\nquit\n");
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

    const struct {
        const char* script;
        const char* error;
    } refusals[] = {
        {"clock 5\n", "bad.txt:1: usage: clock +SECONDS | clock =SECONDS"},
        {"clock =-3\n", "bad.txt:1: usage: clock +SECONDS | clock =SECONDS"},
        {"clock =\n", "bad.txt:1: usage: clock +SECONDS | clock =SECONDS"},
        {"wait 2\nclock =1.5\n", "bad.txt:2: the clock stands at "},
    };
    for (const auto& r : refusals) {
        const auto bad = roost.Write("bad.txt", r.script);
        const auto refused = RunAt(roost, "2026-12-24T10:00:00Z", bad.string());
        EXPECT_EQ(refused.status, 1) << r.script;
        EXPECT_NE(refused.err.find(r.error), std::string::npos) << r.script << refused.err;
    }

    const auto badNow = roost.Headless("--now yesterday --frames 1");
    EXPECT_EQ(badNow.status, 2);
}

// The ads' own waits read the same clock as their gaps: the banner, back 1 s after an ad has
// closed, is back after a jump of a second and two frames.
TEST(ClockScriptTest, AJumpMovesTheBannersReturnAfterAnAd) {
    RoostProcess roost;
    roost.Write("remote_config.json", R"({"enable_gdpr": "false", "inter_frequency": "30", "first_time_show_inter": "0",
                                          "show_inter_when_click_button": "true"})");
    roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "interstitial": {"show": "wait"}}})");
    const auto during = roost.dir() / "during.json", soon = roost.dir() / "soon.json", moved = roost.dir() / "moved.json";
    const auto script = roost.Write("s.txt", "await active BtnPause 15\n"
                                             "clock +31\n"
                                             "tap BtnPause\n"
                                             "expect ad admob interstitial\n"
                                             "dump " + during.string() + "\n"
                                             "ad finish\n"
                                             "wait 0.6\n"
                                             "expect no ad\n"
                                             "frames 2\n"
                                             "dump " + soon.string() + "\n"
                                             "clock +1\n"
                                             "frames 2\n"
                                             "dump " + moved.string() + "\n"
                                             "quit\n");
    const auto run = roost.Headless("--script " + script.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto d = ReadJson(during), s = ReadJson(soon), m = ReadJson(moved);
    EXPECT_EQ(d["ads"]["banner_visible"], false);
    EXPECT_EQ(s["ads"]["banner_visible"], false) << "less than a second after the close";
    ASSERT_TRUE(s["ads"]["last_interstitial_time"].is_number());
    EXPECT_LT(s["ads"]["clock"].get<double>() - s["ads"]["last_interstitial_time"].get<double>(), 1);
    EXPECT_EQ(m["ads"]["banner_visible"], true);
}

// A run whose script the test writes line by line through a pipe, so that a line can use what
// an earlier dump showed.
class PipedRun {
public:
    PipedRun(const RoostProcess& roost, const std::string& args) : dir_(roost.dir()) {
        const std::string command = "exec " + roost_test::ShellQuote(RoostProcess::Executable()) + " --headless --data-dir " +
                                    roost_test::ShellQuote(dir_.string()) + " --script /dev/stdin " + args + " 2>" +
                                    roost_test::ShellQuote((dir_ / "err.txt").string());
        pipe_ = popen(command.c_str(), "w");
    }
    ~PipedRun() {
        if (pipe_) Close();
    }
    bool running() const { return pipe_ != nullptr; }
    void Line(const std::string& line) {
        std::fputs((line + "\n").c_str(), pipe_);
        std::fflush(pipe_);
    }
    /// Dumps into `name` and reads it back once written (null after a minute without it).
    engine::Json Dump(const std::string& name) {
        const auto file = dir_ / name;
        Line("dump " + file.string());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            if (auto j = ReadJson(file); j.is_object()) return j;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return nullptr;
    }
    /// Ends the script; the exit status.
    int Close() {
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        std::ifstream in(dir_ / "err.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path dir_;
    FILE* pipe_ = nullptr;
};

// The interstitial gap is "more than 30 s after the last close": a tap handled exactly 30.0 s
// after it shows no ad, one a microsecond later does. `clock =` puts the clock one frame before
// that moment (the tap is handled in the next frame, which steps 16,666 µs after the set).
TEST(ClockScriptTest, TheInterstitialGapEndsExactlyThirtySecondsAfterAClose) {
    const struct {
        long long afterMicros;  // when the tap is handled, after the close
        bool ad;
    } cases[] = {{30'000'000, false}, {30'000'001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterMicros);
        RoostProcess roost;
        roost.Write("remote_config.json", R"({"enable_gdpr": "false", "inter_frequency": "30", "first_time_show_inter": "0",
                                              "show_inter_when_click_button": "true"})");
        roost.Write("ad_sim.json", R"({"admob": {"app_open": {"fill": "fail"}, "interstitial": {"show": "wait"}}})");
        PipedRun run(roost, "");
        ASSERT_TRUE(run.running());
        for (const char* line : {"await active BtnPause 15", "clock +31", "tap BtnPause", "expect ad admob interstitial",
                                 "ad finish", "wait 0.6", "expect no ad", "tap PopupPause/BtnClose", "await active BtnPause 5",
                                 "wait 1"})
            run.Line(line);
        const auto closed = run.Dump("closed.json");
        ASSERT_TRUE(closed.is_object()) << run.Errors();
        ASSERT_TRUE(closed["ads"]["last_interstitial_time"].is_number()) << closed["ads"].dump();
        ASSERT_EQ(closed["ads"]["loaded"]["admob"]["interstitial"], true) << "the next one is loaded";
        const long long close = std::llround(closed["ads"]["last_interstitial_time"].get<double>() * 1e6);
        const long long set = close + c.afterMicros - 16'666;
        char when[64];
        std::snprintf(when, sizeof when, "clock =%lld.%06lld", set / 1'000'000, set % 1'000'000);
        run.Line(when);
        const auto before = run.Dump("set.json");
        ASSERT_TRUE(before.is_object()) << run.Errors();
        EXPECT_EQ(std::llround(before["ads"]["clock"].get<double>() * 1e6), set) << when;
        run.Line("tap BtnPause");
        run.Line(c.ad ? "expect ad admob interstitial" : "expect no ad");
        run.Line("quit");
        EXPECT_EQ(run.Close(), 0) << run.Errors();
    }
}

}  // namespace
}  // namespace e2e
