// The simulated ad networks: fill rules, latency on the sim's clock, callbacks off the main
// thread, the one full-screen ad and its outcomes, settings layered over each other.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Overlay.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "sdk/AdOverlay.h"
#include "sdk/AdSim.h"

namespace {

using sdk::AdFormat;
using sdk::AdNetwork;
using sdk::AdSim;
using sdk::FillRule;

// Runs the shared ad simulator on a hand-set clock and compares what it reports with exact
// sequences. The fixture points the sim's clock at `now`, and `At` moves that value and ticks the
// sim, so a ten-minute wait costs no real time. The ad's callbacks append words to `events` and
// the pause hook appends to `pauses`, and tests read both between ticks. `AdSim::Get()` hands out
// one object for the whole process, so each fixture resets it at both ends of its life.
class AdSimTest : public ::testing::Test {
protected:
    AdSimTest() {
        sim.Reset(false);
        sim.SetClock([this] { return now; });
        sim.SetPauseHook([this](bool paused) { pauses.push_back(paused); });
    }
    // The sim outlives the fixture, and both hooks capture `this`. Left in place, they would point
    // into a destroyed object. The members are still alive while this body runs, so the reset
    // comes before the hooks are taken out.
    ~AdSimTest() override {
        sim.Reset(false);
        sim.SetClock(nullptr);
        sim.SetPauseHook(nullptr);
    }
    // Builds an ad with short, distinct times: the reward at 1.5, the end of the countdown at 2,
    // and an ordinary close 0.5 later, at 2.5. A failure to show has no callback here; tests pass
    // it to `Present` as a separate argument.
    sdk::ScreenAd Ad(AdFormat format, sdk::ShowOutcome outcome) {
        sdk::ScreenAd ad;
        ad.format = format;
        ad.unitId = "unit";
        ad.settings.outcome = outcome;
        ad.settings.duration = 2;
        ad.settings.rewardAt = 1.5;
        ad.settings.closeDelay = 0.5;
        ad.onOpened = [this] { events.push_back("opened"); };
        ad.onReward = [this] { events.push_back("reward"); };
        ad.onClosed = [this] { events.push_back("closed"); };
        return ad;
    }
    // Takes an absolute time, not a step. `now` must be set before the tick, because the sim reads
    // it through the clock hook.
    void At(double t) {
        now = t;
        sim.Tick();
    }
    AdSim& sim = AdSim::Get();
    double now = 0;
    // One entry per call of the pause hook: true when an ad covers the game, false when the game
    // is back.
    std::vector<bool> pauses;
    std::vector<std::string> events;  // written by the worker while the main thread waits in Tick
};

TEST(FillRuleTest, SequencesRepeatTheirLastEntryAndProbabilitiesAreSeeded) {
    struct Case {
        const char* text;
        std::vector<bool> draws;
    };
    const Case cases[] = {
        {"ok", {true, true, true}},
        {"fail", {false, false}},
        {"ok,fail,ok", {true, false, true, true}},
        {"fail,fail", {false, false, false}},
    };
    for (const auto& c : cases) {
        // Drawing moves a sequence on, so each case parses a rule of its own. With "ok,fail,ok"
        // the fourth draw is past the end and repeats the last "ok".
        auto rule = FillRule::Parse(c.text);
        ASSERT_TRUE(rule) << c.text;
        for (std::size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(rule->Draw(), c.draws[i]) << c.text << " draw " << i;
    }
    // Empty text, an empty entry at the end or in the middle, an unknown word and wrong case are
    // all refused.
    for (const char* bad : {"", "ok,", "yes", "ok,,fail", "OK"}) EXPECT_FALSE(FillRule::Parse(bad)) << bad;

    auto a = FillRule::Probability(0.5, 7), b = FillRule::Probability(0.5, 7);
    int fills = 0;
    for (int i = 0; i < 200; ++i) {
        const bool x = a.Draw();
        EXPECT_EQ(x, b.Draw());  // one seed, one run
        fills += x;
    }
    // 200 draws at one half give about 100 fills with a standard deviation near 7, so these bounds
    // are more than five deviations away on either side.
    EXPECT_GT(fills, 60);
    EXPECT_LT(fills, 140);
    auto never = FillRule::Probability(0, 1), always = FillRule::Probability(1, 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(never.Draw());
        EXPECT_TRUE(always.Draw());
    }
}

TEST_F(AdSimTest, CallbacksRunOnTheWorkerOnlyOnceTheirLatencyHasPassedInOrder) {
    const auto main = std::this_thread::get_id();
    std::vector<int> order;
    // Once false it stays false, so a single callback on the main thread fails the test even if
    // later ones run elsewhere.
    std::atomic<bool> offMain{true};
    // The numbers pushed are the expected places in the run order, not the order of the calls:
    // this one is asked for first but is due after the next.
    sim.Deliver(1.0, [&] {
        order.push_back(2);
        offMain = offMain && std::this_thread::get_id() != main;
    });
    sim.Deliver(0.5, [&] {
        order.push_back(1);
        offMain = offMain && std::this_thread::get_id() != main;
    });
    sim.Deliver(1.0, [&] { order.push_back(3); });
    At(0.4);
    EXPECT_TRUE(order.empty());
    // A callback is due at its exact time, not only after it.
    At(0.5);
    EXPECT_EQ(order, (std::vector<int>{1}));
    At(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));  // same due time: the order they were asked in
    EXPECT_TRUE(offMain);
    EXPECT_EQ(sim.pending(), 0u);
    // Work for the main thread runs at the end of the tick, on the main thread.
    std::thread::id ranOn;
    // With no latency the callback is due at the present time, 2, so ticking again at 2 is enough.
    // That one tick runs the callback and then the main-thread work it queued. An unset `ranOn`
    // equals no running thread's id, so the check also fails if the work never ran.
    sim.Deliver(0, [&] { sim.RunOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    At(2);
    EXPECT_EQ(ranOn, main);
}

TEST_F(AdSimTest, ACompletedRewardedAdPaysThenClosesAndSendsTheAppToTheBackgroundMeanwhile) {
    ASSERT_TRUE(sim.Present(Ad(AdFormat::Rewarded, sdk::ShowOutcome::Complete), [this] { events.push_back("failed"); }));
    // The pause comes from within `Present`, before any tick, while "opened" waits for the tick
    // below.
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    At(0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
    At(1.4);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_GT(sim.Countdown(), 0);
    At(1.5);
    EXPECT_EQ(events.back(), "reward");
    // The countdown ended at 2, but the close delay of 0.5 keeps the ad up until 2.5.
    At(2.4);
    ASSERT_NE(sim.onScreen(), nullptr);  // the viewer closes it a moment after the countdown
    EXPECT_EQ(sim.Countdown(), 0);
    At(2.5);
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward", "closed"}));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(AdSimTest, TheScriptsWordsAndTheOtherOutcomes) {
    struct Case {
        const char* name;
        AdFormat format;
        sdk::ShowOutcome outcome;
        const char* word;  // the script's word, or none
        // Clock time of the last tick before the events are compared.
        double until;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"finish pays then closes", AdFormat::Rewarded, sdk::ShowOutcome::WaitForScript, "finish", 0.1, {"opened", "reward", "closed"}},
        {"close pays nothing", AdFormat::Rewarded, sdk::ShowOutcome::WaitForScript, "close", 0.1, {"opened", "closed"}},
        {"fail reports a failure to show", AdFormat::Interstitial, sdk::ShowOutcome::WaitForScript, "fail", 0.1, {"opened", "failed"}},
        {"an early close pays nothing", AdFormat::Rewarded, sdk::ShowOutcome::CloseEarly, nullptr, 5, {"opened", "closed"}},
        {"a waiting ad stays", AdFormat::Rewarded, sdk::ShowOutcome::WaitForScript, nullptr, 600, {"opened"}},
    };
    for (const auto& c : cases) {
        // Only one ad can be up, and the waiting case leaves its ad on screen, so each case starts
        // from a reset sim, an empty log and time 0.
        sim.Reset(false);
        events.clear();
        now = 0;
        ASSERT_TRUE(sim.Present(Ad(c.format, c.outcome), [this] { events.push_back("failed"); })) << c.name;
        At(0);
        if (c.word) {
            const std::string w = c.word;
            // Each of the three calls returns an empty string on success and a message otherwise.
            // "finish" pays at once, long before the ad's own reward time of 1.5.
            EXPECT_EQ(w == "finish" ? sim.Finish() : w == "close" ? sim.Close() : sim.Fail(), "") << c.name;
        }
        At(c.until);
        EXPECT_EQ(events, c.want) << c.name;
    }
    sim.Reset(false);
    EXPECT_EQ(sim.Finish(), "no ad is on screen");
}

TEST_F(AdSimTest, OneFullScreenAdAtATimeAndAFailingShowPutsNothingUp) {
    ASSERT_TRUE(sim.Present(Ad(AdFormat::Interstitial, sdk::ShowOutcome::WaitForScript), nullptr));
    // The refusal is told twice: by the false result, and by this ad's own failure callback, which
    // has run by the end of the next tick. The ad already up is not disturbed.
    EXPECT_FALSE(sim.Present(Ad(AdFormat::Rewarded, sdk::ShowOutcome::Complete), [this] { events.push_back("second failed"); }));
    At(0);
    EXPECT_EQ(sim.onScreen()->format, AdFormat::Interstitial);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "second failed"}));

    sim.Reset(false);
    // The first ad logged "opened" and a pause, which would spoil the exact comparisons below.
    events.clear();
    pauses.clear();
    EXPECT_FALSE(sim.Present(Ad(AdFormat::Interstitial, sdk::ShowOutcome::FailToShow), [this] { events.push_back("failed"); }));
    At(0);
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(pauses.empty());  // nothing covered the game
}

TEST(AdSimSettingsTest, AnOverrideChangesOnlyWhatItNamesAndBadTextIsRefused) {
    sdk::AdSimSettings s;
    std::string error;
    ASSERT_TRUE(s.Apply(engine::Json::parse(R"({"admob": {"default": {"duration": 4}, "rewarded": {"show": "wait"}}})"), &error));
    ASSERT_TRUE(s.Apply(engine::Json::parse(R"({"admob": {"rewarded": {"load_latency": 2, "fill": "fail,ok"}}, "max": {"init_latency": 1}})"), &error));
    // The rewarded format now mixes three sources: duration 4 from the network's default, "wait"
    // from its own entry in the first text, and the latency and fill rule from the second.
    EXPECT_EQ(s[AdNetwork::AdMob][AdFormat::Rewarded].duration, 4);
    EXPECT_EQ(s[AdNetwork::AdMob][AdFormat::Rewarded].outcome, sdk::ShowOutcome::WaitForScript);
    EXPECT_EQ(s[AdNetwork::AdMob][AdFormat::Rewarded].loadLatency, 2);
    EXPECT_FALSE(s[AdNetwork::AdMob][AdFormat::Rewarded].fill.Draw());
    EXPECT_EQ(s[AdNetwork::AdMob][AdFormat::Interstitial].outcome, sdk::ShowOutcome::Complete);
    EXPECT_EQ(s[AdNetwork::AdMob][AdFormat::Interstitial].duration, 4);
    EXPECT_EQ(s[AdNetwork::Max].initLatency, 1);
    // The default given under "admob" stays within that network, so this one keeps the built-in
    // duration.
    EXPECT_EQ(s[AdNetwork::Max][AdFormat::Interstitial].duration, sdk::AdFormatSettings{}.duration);

    for (const char* bad : {R"([1])", R"({"admob": 3})", R"({"admob": {"rewarded": {"fill": "maybe"}}})",
                            R"({"admob": {"rewarded": {"show": "later"}}})", R"({"max": {"default": {"duration": -1}}})"}) {
        sdk::AdSimSettings t;
        // Cleared so that each refusal has to write its own message.
        error.clear();
        EXPECT_FALSE(t.Apply(engine::Json::parse(bad), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace

namespace {

TEST_F(AdSimTest, TheAdCoversTheGameAndItsCloseButtonWorksOnlyAfterTheCountdown) {
    engine::Screen::SetSize(1080, 1920);
    sdk::AdOverlay overlay;
    EXPECT_FALSE(overlay.Pointer({540, 960}, true));  // no ad: the game gets the touch
    ASSERT_TRUE(sim.Present(Ad(AdFormat::Interstitial, sdk::ShowOutcome::WaitForScript), nullptr));
    At(0);
    const engine::Rect close = sdk::AdOverlay::CloseButton(1080, 1920);
    // The middle of the button, worked out for the same size as the screen set above.
    const engine::Vec2 onClose{close.x + close.width / 2, close.y + close.height / 2};
    EXPECT_TRUE(overlay.Pointer({540, 1800}, true));  // swallowed, wherever it lands
    EXPECT_TRUE(overlay.Pointer(onClose, false));
    EXPECT_NE(sim.onScreen(), nullptr);  // the button does not show during the countdown

    engine::DrawList list;
    list.width = 1080;
    list.height = 1920;
    // Gives the overlay a list that already holds something, since it draws on top of the game's
    // commands.
    list.Add(engine::DrawCommand::Kind::Solid, nullptr);  // the game's frame
    overlay.Draw(list);
    for (const auto& c : list.commands) EXPECT_NE(c.text, "Close");

    // Just past the 2 second countdown. This ad waits for the script, so it is still up and only
    // the button can close it.
    At(2.1);
    // Without this the search below would also look at the commands of the earlier draw.
    list.Clear();
    overlay.Draw(list);
    bool closeShown = false;
    for (const auto& c : list.commands) closeShown = closeShown || c.text == "Close";
    EXPECT_TRUE(closeShown);
    EXPECT_TRUE(overlay.Pointer(onClose, true));
    EXPECT_TRUE(overlay.Pointer(onClose, false));
    // The ad leaves the screen on the release itself; its "closed" callback is seen after the next
    // tick.
    EXPECT_EQ(sim.onScreen(), nullptr);
    At(2.2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

}  // namespace

namespace {

// A key pressed while a full-screen ad covers the game is the ad's: Return must not press the
// dialog under the video. A release still arrives, so no key stays held down.
TEST_F(AdSimTest, KeyPressesAndTypingGoToTheAdWhileItCoversTheGame) {
    // The overlay set below is a local object, so the earlier one has to be put back before this
    // test returns.
    engine::OverlayLayer* before = engine::Overlay::Get();
    sdk::AdOverlay overlay;
    engine::Overlay::Set(&overlay);
    using engine::Input;
    using engine::KeyCode;
    Input::KeyEvent(KeyCode::Return, true);
    Input::TextEvent("a");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "no ad: the game hears it";
    // Return adds a newline to the typed text, ahead of the "a" that came as a text event.
    EXPECT_EQ(Input::inputString(), "\na");
    Input::KeyEvent(KeyCode::Return, false);
    // Ends the frame so that this press and its text do not count in the checks that follow.
    Input::EndFrame();

    Input::KeyEvent(KeyCode::Space, true);  // held from before the ad
    Input::EndFrame();
    ASSERT_TRUE(sim.Present(Ad(AdFormat::Rewarded, sdk::ShowOutcome::WaitForScript), nullptr));
    At(0);
    Input::KeyEvent(KeyCode::Return, true);
    Input::TextEvent("b");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_EQ(Input::inputString(), "");
    // Space went down before the ad came up, so its release has to get through; otherwise the game
    // would see it held after the ad.
    Input::KeyEvent(KeyCode::Space, false);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "released under the ad";
    Input::KeyEvent(KeyCode::Return, false);
    Input::EndFrame();

    EXPECT_EQ(sim.Close(), "");
    At(0.1);
    Input::KeyEvent(KeyCode::Return, true);
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "the ad is gone";
    Input::KeyEvent(KeyCode::Return, false);
    Input::EndFrame();
    engine::Overlay::Set(before);
}

}  // namespace
