// The ad controllers on the simulated networks, with the main controller and the game scene:
// the rewarded flow and its payout, the frequency rules, consent, app-open ads, the hand-over.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdController.h"
#include "ads/AppLovinController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/GoogleAdMobController.h"
#include "analytics/AnalyticController.h"
#include "core/GameInfo.h"
#include "data/GameConfig.h"
#include "data/IntegrationValues.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "FlowFixture.h"
#include "sdk/AdSim.h"
#include "sdk/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "ui/ButtonAd.h"
#include "ui/PopupAlert.h"
#include "ui/PopupController.h"
#include "ui/PopupGDPR.h"

namespace flow_test {
namespace {

using sdk::AdFormat;
using sdk::AdNetwork;
using sdk::AdSim;

class AdFlowTest : public FlowFixture {
protected:
    /// The game scene with the rules of these tests (set once the settings were copied).
    void Start(int interGap = 0, const std::function<void()>& more = {}) {
        StartGameScene([&] {
            Consts::GameConfig::Instance().RateShowRewardInter = 0;  // rewarded video only
            Consts::GameConfig::Instance().LevelStartForShowInterAd = 0;
            Consts::GameConfig::Instance().WaitTimeBetweenShowInterAd = interGap;
            Consts::GameConfig::Instance().WaitTimeAfterShowVideoAd = interGap;
            Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd = 0;
            if (more) more();
        });
        if (auto* an = Main().AnalyticController.get()) an->AdVideoPositionName = "Test";
    }
    AdSim& sim = AdSim::Get();
    AdController& Ads() { return *Main().AdController; }
    GoogleAdMobController& Admob() { return *Ads().GoogleAdMobController; }
    sdk::AdFormatSettings& Format(AdNetwork n, AdFormat f) { return sim.format(n, f); }

    /// The lines the named network's stand-in wrote, of one event.
    std::vector<engine::Json> NetworkEvents(const char* service, const std::string& event) const {
        std::vector<engine::Json> out;
        std::ifstream in(sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);) {
            auto j = engine::Json::parse(line, nullptr, false);
            if (j.is_object() && j["service"] == service && j["event"] == event) out.push_back(j);
        }
        return out;
    }
    /// A rewarded button on a screen of its own, as the HUD and the popups hold them.
    ButtonAd& RewardButton() {
        engine::Runtime::BuildGuard guard;
        auto* go = engine::GameObject::Create("BtnVideo");
        go->AddComponent<engine::ui::Button>();
        return *go->AddComponent<ButtonAd>();
    }
    bool AlertShown() {
        auto* alert = Main().Popup->PopupAlert.get();
        return alert && alert->gameObject().activeSelf();
    }
};

TEST_F(AdFlowTest, ARewardedAdPaysOnceToTheCallbackOfTheRequestThatShowedIt) {
    Format(AdNetwork::AdMob, AdFormat::Rewarded).outcome = sdk::ShowOutcome::WaitForScript;
    Start();
    Advance(2);  // initialised, the HUD's preload filled
    ASSERT_TRUE(Admob().IsRewardAdsLoaded());

    int a = 0, b = 0;
    Ads().ShowRewardAds([&] { ++a; });
    Frames(2);
    ASSERT_NE(sim.onScreen(), nullptr);
    EXPECT_EQ(sim.onScreen()->format, AdFormat::Rewarded);
    // A second request while the ad is up waits for a load of its own and takes the field.
    Ads().ShowRewardAds([&] { ++b; });
    // Two reward events for the one ad: one payout, to the first request.
    GoogleAdMobController::HandOver(&Admob(), GoogleAdMobController::Event::RewardEarned);
    GoogleAdMobController::HandOver(&Admob(), GoogleAdMobController::Event::RewardEarned);
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(sim.Finish(), "");  // the network's own reward, then the close
    Frames(3);
    EXPECT_EQ(a, 1);
    // After the close a stray reward pays nothing.
    GoogleAdMobController::HandOver(&Admob(), GoogleAdMobController::Event::RewardEarned);
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Count("ad_video_show"), 1);
}

TEST_F(AdFlowTest, AnEarlyCloseOrAFailedShowPaysNothingAndTheBannerComesBackASecondLater) {
    struct Case {
        const char* name;
        sdk::ShowOutcome outcome;
    };
    for (const Case& c : {Case{"closed early", sdk::ShowOutcome::CloseEarly}, Case{"fails to show", sdk::ShowOutcome::FailToShow}}) {
        SCOPED_TRACE(c.name);
        // The networks are reset before the outcome is chosen, and Restart at the end of the loop
        // gives the second case a new runtime, so no loaded ad, banner or flag carries over
        // between the cases.
        ResetAdNetworks();
        Format(AdNetwork::AdMob, AdFormat::Rewarded).outcome = c.outcome;
        Start();
        Advance(2);
        ASSERT_TRUE(Admob().IsRewardAdsLoaded());
        // The banner must be up beforehand, or finding it hidden after the request would prove
        // nothing.
        ASSERT_TRUE(Admob().IsBannerShown());
        int paid = 0;
        Ads().ShowRewardAds([&] { ++paid; });
        Frames(1);
        EXPECT_FALSE(Admob().IsBannerShown());
        // Three seconds cover the end of the show and the further second the banner waits before
        // it returns.
        Advance(3);
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(sim.onScreen(), nullptr);
        EXPECT_FALSE(GameInfo::IsPauseByShowOtherAds);
        EXPECT_TRUE(Admob().IsBannerShown());
        EXPECT_FALSE(Ads().IsWaitLoadDoneAndShowReward);
        Restart();
    }
}

TEST_F(AdFlowTest, ARequestWaitingForItsLoadIsDroppedWithTheAlertAfter15SecondsAndNothingShowsLater) {
    // The latency is longer than the 15 second limit, so the request is certain to run out of time
    // before its ad arrives.
    Start(0, [this] { Format(AdNetwork::AdMob, AdFormat::Rewarded).loadLatency = 40; });
    Advance(1);
    ASSERT_FALSE(Admob().IsRewardAdsLoaded());
    int paid = 0;
    Ads().ShowRewardAds([&] { ++paid; });
    EXPECT_TRUE(Ads().IsWaitLoadDoneAndShowReward);
    // The two steps bracket the limit: at 14.5 s the request still waits without an alert, at 15.5
    // s it has been dropped with one.
    Advance(14.5);
    EXPECT_TRUE(Ads().IsWaitLoadDoneAndShowReward);
    EXPECT_FALSE(AlertShown());
    Advance(1);
    EXPECT_FALSE(Ads().IsWaitLoadDoneAndShowReward);
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(Main().Popup->PopupAlert->DescText->text, AdController::kAlertText);
    // This is about 60 s after the request, well past the 40 s load. The ad is ready by then, but
    // with the request gone nothing may show it.
    Advance(45);  // every load has come in by now
    EXPECT_TRUE(Admob().IsRewardAdsLoaded());
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdFlowTest, TheButtonThatAskedShowsItsLoadingLookUntilTheLoadComesInAndTheAdShows) {
    Start(0, [this] { Format(AdNetwork::AdMob, AdFormat::Rewarded).loadLatency = 5; });
    Advance(1);
    ASSERT_FALSE(Admob().IsRewardAdsLoaded());
    ButtonAd& button = RewardButton();
    ButtonAd& other = RewardButton();
    int paid = 0;
    Ads().ShowRewardAds([&] { ++paid; }, &button);
    EXPECT_TRUE(button.IsLoading());
    EXPECT_FALSE(button.button->interactable) << "no second request while it waits";
    EXPECT_FALSE(other.IsLoading()) << "only the button that asked";
    Advance(6);  // the load came in: the waiting request shows its ad
    EXPECT_FALSE(button.IsLoading());
    EXPECT_TRUE(button.button->interactable);
    ASSERT_NE(sim.onScreen(), nullptr);
    EXPECT_EQ(sim.onScreen()->format, AdFormat::Rewarded);
}

// The player left the screen of the button that asked: its screen was hidden (false) or the
// button itself destroyed (true).
class ScreenGoneTest : public AdFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenGoneTest, ARequestWhoseButtonsScreenWentAwayIsDroppedQuietly) {
    Start(0, [this] { Format(AdNetwork::AdMob, AdFormat::Rewarded).loadLatency = 5; });
    Advance(1);
    ButtonAd& button = RewardButton();
    int paid = 0;
    Ads().ShowRewardAds([&] { ++paid; }, &button);
    Advance(1);
    EXPECT_TRUE(Ads().IsWaitLoadDoneAndShowReward);
    if (GetParam()) engine::Destroy(&button.gameObject());
    else button.gameObject().SetActive(false);
    Frames(2);
    EXPECT_FALSE(Ads().IsWaitLoadDoneAndShowReward);
    EXPECT_FALSE(AlertShown());  // it would stand over the next screen, about a button gone
    Advance(6);  // the load comes in: nothing shows unasked
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(paid, 0);
}

INSTANTIATE_TEST_SUITE_P(HiddenOrDestroyed, ScreenGoneTest, ::testing::Bool());

TEST_F(AdFlowTest, OfflineTheAlertShowsAtOnceAndTwoFailedLoadsEndAWaitingRequestWithIt) {
    Format(AdNetwork::AdMob, AdFormat::Rewarded).outcome = sdk::ShowOutcome::WaitForScript;
    Start();
    Advance(2);
    ASSERT_TRUE(Admob().IsRewardAdsLoaded());  // the preload filled
    int paid = 0;
    Ads().ShowRewardAds([&] { ++paid; });
    Frames(1);
    // The reload after this ad's close is slow; the player is offline meanwhile.
    Format(AdNetwork::AdMob, AdFormat::Rewarded).loadLatency = 50;
    // The latency was raised before this call because the close starts the reload. Closing here
    // gives no reward, so paid stays at 0 although an ad was on screen.
    EXPECT_EQ(sim.Close(), "");
    Frames(2);
    ASSERT_FALSE(Admob().IsRewardAdsLoaded());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Ads().ShowRewardAds([&] { ++paid; });
    EXPECT_TRUE(AlertShown());
    EXPECT_FALSE(Ads().IsWaitLoadDoneAndShowReward);
    // Hidden again so that the check at the end of the test can only be met by a new alert.
    Main().Popup->PopupAlert->Hide();
    Advance(1);
    // Back online, every load fails: the request's load and the one retry, then the alert.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // At 0.3 s a load, the first failure and the retry both fit inside the 2 s advance below.
    Format(AdNetwork::AdMob, AdFormat::Rewarded).loadLatency = 0.3;
    Format(AdNetwork::AdMob, AdFormat::Rewarded).fill = *sdk::FillRule::Parse("fail,fail");
    // The counter includes the preload and the reload after the close, so only the difference
    // belongs to this request.
    const int before = sim.loadRequests(AdNetwork::AdMob, AdFormat::Rewarded);
    Ads().ShowRewardAds([&] { ++paid; });
    Advance(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(sim.loadRequests(AdNetwork::AdMob, AdFormat::Rewarded) - before, 2);
    EXPECT_TRUE(AlertShown());
    EXPECT_FALSE(Ads().IsWaitLoadDoneAndShowReward);
}

TEST_F(AdFlowTest, AnInterstitialThatFailsToShowStillRunsTheCallerOnceAndStartsNoGap) {
    Format(AdNetwork::AdMob, AdFormat::Interstitial).outcome = sdk::ShowOutcome::FailToShow;
    Start();
    Advance(2);
    ASSERT_TRUE(Admob().IsInterstitialAdLoaded());
    int calls = 0;
    Ads().ShowFullAdsWithMinDelay([&] { ++calls; });
    // The failure does not run the caller from inside the show call. The callback arrives in the
    // frames that follow, so the count is 0 here and 1 two frames later.
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    // The stored callback has to be empty after it ran, or the close of a later interstitial would
    // run this caller a second time.
    EXPECT_FALSE(Ads().InterCloseCallback);
    // The gap between interstitials counts from this time, so an ad that never appeared must leave
    // it at kNever.
    EXPECT_EQ(Ads().lastTimeShowAds(), AdController::kNever);
    EXPECT_FALSE(GameInfo::IsPauseByShowOtherAds);
    // A later close of another interstitial does not run the old caller again.
    Format(AdNetwork::AdMob, AdFormat::Interstitial).outcome = sdk::ShowOutcome::Complete;
    Ads().ShowFullAdsWithMinDelay(nullptr);  // nothing is loaded now: this asks for a load
    Advance(1);
    Ads().ShowFullAdsWithMinDelay(nullptr);
    // Long enough for this ad to complete and close. The close sets the time, while calls stays at
    // 1 because this request brought no callback.
    Advance(4);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(Ads().lastTimeShowAds(), AdController::kNever);
}

TEST_F(AdFlowTest, TheGapBeforeTheFirstInterstitialAfterEachOneAndAfterARewardedPayout) {
    Start(30);
    Advance(9);  // about 10 s after start
    // With an ad ready, the 30 s gap is the one reason left for nothing to show.
    ASSERT_TRUE(Admob().IsInterstitialAdLoaded());
    int calls = 0;
    Ads().ShowFullAdsWithMinDelay([&] { ++calls; });
    EXPECT_EQ(calls, 1);  // nothing shows, the flow goes on at once
    EXPECT_EQ(sim.onScreen(), nullptr);
    Advance(21);  // 31 s
    // At about 31 s the gap has passed, so the ad shows and the callback now waits for the close:
    // calls is still 1 with the ad up and becomes 2 afterwards.
    Ads().ShowFullAdsWithMinDelay([&] { ++calls; });
    Frames(1);
    ASSERT_NE(sim.onScreen(), nullptr);
    EXPECT_EQ(calls, 1);
    Advance(4);  // it completes and closes
    EXPECT_EQ(calls, 2);
    const double closedAt = Ads().lastTimeShowAds();
    // The ad closed at some point within the 4 s advance, so the time already gone is taken off.
    // If it closed 1 s ago, this advances 28.9 s and lands 29.9 s after the close, just inside the
    // gap; the 0.3 s step below then reaches 30.2 s.
    Advance(29.9 - (Ads().Now() - closedAt));
    Ads().ShowFullAdsWithMinDelay(nullptr);
    EXPECT_EQ(sim.onScreen(), nullptr);
    Advance(0.3);
    Ads().ShowFullAdsWithMinDelay(nullptr);
    Frames(1);
    EXPECT_NE(sim.onScreen(), nullptr);
    Advance(4);

    // A rewarded payout holds the next interstitial of either network back as long.
    Advance(31);
    // The 31 s before this used up the gap of the last interstitial, so what holds the next one
    // back can only be the payout.
    ASSERT_TRUE(Admob().IsRewardAdsLoaded());
    bool paid = false;
    Ads().ShowRewardAds([&] { paid = true; });
    Advance(4);
    ASSERT_TRUE(paid);
    Ads().ShowFullAdsWithMinDelay(nullptr);
    Frames(1);
    EXPECT_EQ(sim.onScreen(), nullptr);
    // The payout sets both times to the same moment, which is how a rewarded ad comes to delay
    // interstitials.
    EXPECT_EQ(Ads().lastTimeShowVideoAds(), Ads().lastTimeShowAds());
}

TEST_F(AdFlowTest, NothingIsAskedBeforeTheConsentAnswerAndEveryRequestIsNonPersonalisedUntilAccept) {
    DataManager::Instance().UserData.SetIsAcceptGDPR(false);  // a player who has not answered yet
    DataManager::Instance().UserData.SetIsFirstOpen(false);   // app-open ads would be allowed
    Start();
    Advance(3);
    auto& consentDialog = *Main().Popup->PopupGDPR;
    ASSERT_TRUE(consentDialog.IsShowing());
    // The question is open: no network has been told or asked anything.
    for (const char* service : {"admob", "applovin_max"})
        for (const char* event : {"init_request", "consent", "load_request"})
            EXPECT_TRUE(NetworkEvents(service, event).empty()) << service << " " << event;
    EXPECT_FALSE(Admob().IsBannerShown());

    consentDialog.OnClickNotNow();
    Advance(2);
    EXPECT_FALSE(DataManager::Instance().UserData.IsAcceptGDPR());
    const auto before = NetworkEvents("admob", "load_request");
    ASSERT_GE(before.size(), 4u);  // app-open, banner, interstitial, rewarded
    for (const auto& e : before) EXPECT_EQ(e["params"]["extras"]["value"]["npa"], "1") << e.dump();
    const auto consent = NetworkEvents("admob", "consent");
    ASSERT_FALSE(consent.empty());
    EXPECT_EQ(consent.front()["params"]["value"]["value"], "false");
    EXPECT_TRUE(Admob().IsBannerShown());

    // Accept later (Settings' privacy choices): every network hears it at once.
    DataManager::Instance().UserData.SetIsAcceptGDPR(true);
    Frames(2);
    const auto again = NetworkEvents("admob", "consent");
    ASSERT_GT(again.size(), consent.size());
    EXPECT_EQ(again.back()["params"]["value"]["value"], "ACCEPTED");
    const auto max = NetworkEvents("applovin_max", "consent");
    ASSERT_FALSE(max.empty());
    EXPECT_EQ(max.back()["params"]["value"]["value"], "true");
    Admob().RequestAndLoadRewardedAd();
    EXPECT_FALSE(NetworkEvents("admob", "load_request").back()["params"]["extras"]["value"].contains("npa"));

    // And a withdrawal is told as well: requests are non-personalised again.
    DataManager::Instance().UserData.SetIsAcceptGDPR(false);
    Frames(2);
    EXPECT_EQ(NetworkEvents("admob", "consent").back()["params"]["value"]["value"], "DENIED");
    EXPECT_EQ(NetworkEvents("applovin_max", "consent").back()["params"]["value"]["value"], "false");
    Admob().RequestAndLoadRewardedAd();
    EXPECT_EQ(NetworkEvents("admob", "load_request").back()["params"]["extras"]["value"]["npa"], "1");
}

TEST_F(AdFlowTest, AppOpenSlotsExpiryFrequencyAndAFailedShow) {
    Format(AdNetwork::AdMob, AdFormat::AppOpen).fill = *sdk::FillRule::Parse("fail,fail,ok");
    DataManager::Instance().UserData.SetIsFirstOpen(false);  // no app-open ad on a first run
    StartMain();
    Advance(2);  // the services' check, then three loads in a row
    auto& open = AppOpenAdManager::Instance();
    ASSERT_TRUE(open.IsAdAvailable());
    EXPECT_EQ(open.adUnitIndex(), 3);  // the next load starts from the slot that filled
    EXPECT_EQ(sim.loadRequests(AdNetwork::AdMob, AdFormat::AppOpen), 3);

    // Held for 4 hours or more: not shown, a new load instead.
    engine::Clock::Jump(14460);
    open.ShowAdIfAvailable();
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(sim.loadRequests(AdNetwork::AdMob, AdFormat::AppOpen), 4);
    Advance(1);
    ASSERT_TRUE(open.IsAdAvailable());

    // Two returns from the background 10 s apart, 30 s between app-open ads: one ad.
    Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd = 30;
    runtime->NotifyApplicationPause(true);
    runtime->NotifyApplicationPause(false);
    Frames(1);
    EXPECT_NE(sim.onScreen(), nullptr);
    Advance(4);
    ASSERT_EQ(sim.onScreen(), nullptr);
    Advance(6);
    runtime->NotifyApplicationPause(true);
    runtime->NotifyApplicationPause(false);
    Frames(1);
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_EQ(Count("ad_open_show"), 1);

    // A failed show is a failure, and leaves nothing marked as showing.
    Consts::GameConfig::Instance().WaitTimeBetweenShowOpenAd = 0;
    Format(AdNetwork::AdMob, AdFormat::AppOpen).outcome = sdk::ShowOutcome::FailToShow;
    Advance(1);
    ASSERT_TRUE(open.IsAdAvailable());
    open.ShowAdIfAvailable();
    Frames(3);
    EXPECT_FALSE(open.isShowingAd);
    const auto results = Events("ad_open_show");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["app_open_result"], "success");
    EXPECT_EQ(results[1]["app_open_result"], "failed");
}

TEST_F(AdFlowTest, AReturnRightAfterAnInterstitialShowsNoAppOpenAdAndClearsTheFlag) {
    DataManager::Instance().UserData.SetIsFirstOpen(false);
    Start();
    Advance(2);
    ASSERT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());
    Ads().ShowFullAdsWithMinDelay(nullptr);
    Frames(1);
    ASSERT_NE(sim.onScreen(), nullptr);
    Advance(4);  // the interstitial's own background trip ended as it closed
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_FALSE(GameInfo::IsPauseByShowOtherAds);
    EXPECT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());  // not shown on that return
}

TEST_F(AdFlowTest, WithAdsSwitchedOffNoNetworkIsAskedAnything) {
    Consts::GameConfig::Instance().EnableAds = false;
    Start();
    Advance(3);
    int calls = 0;
    Ads().ShowFullAdsWithMinDelay([&] { ++calls; });
    Ads().ShowRewardAds([&] { calls += 10; });
    AppOpenAdManager::Instance().ShowAdIfAvailable();
    Advance(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(NetworkEvents("admob", "load_request").empty());
    EXPECT_TRUE(NetworkEvents("applovin_max", "load_request").empty());
    EXPECT_TRUE(NetworkEvents("admob", "init_request").empty());
}

TEST_F(AdFlowTest, TwoEventsOfOneKindInAFrameAreBothHandledAndTheFifthViewIsAMilestone) {
    Start();
    Advance(2);
    DataManager::Instance().SaveGameData.NumInterAdView = 3;
    DataManager::Instance().SaveGameData.NumVideoAdView = 0;
    GoogleAdMobController::HandOver(&Admob(), GoogleAdMobController::Event::InterShown);
    GoogleAdMobController::HandOver(&Admob(), GoogleAdMobController::Event::InterShown);
    Frames(1);
    EXPECT_EQ(DataManager::Instance().SaveGameData.NumInterAdView, 5);
    EXPECT_EQ(Count("campaign_ad_inter_view_5"), 1);
    EXPECT_EQ(Count("campaign_ad_total_view_5"), 1);
    EXPECT_EQ(Count("ad_inter_show"), 2);
}

TEST_F(AdFlowTest, PaidImpressionsCarryEveryParameterInDoublePrecision) {
    // The unusual amount also serves to pick this ad's line out of the log, where other ads may
    // have reported revenue too.
    Format(AdNetwork::AdMob, AdFormat::Interstitial).revenueMicros = 123457;
    Start();
    Advance(2);
    Ads().ShowFullAdsWithMinDelay(nullptr);
    Advance(4);
    std::vector<engine::Json> paid;
    std::ifstream in(sdk::EventLog::Path());
    for (std::string line; std::getline(in, line);) {
        auto j = engine::Json::parse(line, nullptr, false);
        if (j["service"] == "firebase_analytics" && j["event"] == "paid_ad_impression" &&
            j["params"]["valuemicros"]["value"] == 123457)
            paid.push_back(j);
    }
    ASSERT_EQ(paid.size(), 1u);
    const auto& p = paid[0]["params"];
    EXPECT_EQ(p["currency"]["value"], "USD");
    EXPECT_EQ(p["precision"]["value"], "Estimated");
    EXPECT_EQ(p["adunitid"]["value"], "roost-admob-android-interstitial");
    EXPECT_FALSE(p["network"]["value"].get<std::string>().empty());
    // 123457 micros are 0.123457 in whole currency units. The comparison allows a few units in the
    // last place of a double, so a value that had passed through a float would fail it.
    EXPECT_DOUBLE_EQ(p["value"]["value"].get<double>(), 0.123457);
}

TEST_F(AdFlowTest, TheBranchSelectionInterstitialWaitsForItsDelayAndLevelAndTheDayGateHoldsAllRun) {
    Consts::GameConfig::Instance().WaitTimeBetweenShowInterAd = 0;
    Start(0, [] {
        auto& config = Consts::GameConfig::Instance();
        config.EnableTime = true;
        config.TimeConfig = {{0, 60}, {3, 5}};
    });
    Advance(2);
    auto* max = Ads().AppLovinController.get();
    ASSERT_NE(max, nullptr);
    ASSERT_TRUE(max->IsInterstitialAdLoaded());
    DataManager::Instance().UserData.SetCurrentLevel(4);
    Ads().ShowApplovinFullAdsIfPossible(nullptr);
    Frames(1);
    EXPECT_EQ(sim.onScreen(), nullptr);  // before 60 s
    Advance(60);
    DataManager::Instance().UserData.SetCurrentLevel(3);
    Ads().ShowApplovinFullAdsIfPossible(nullptr);
    Frames(1);
    EXPECT_EQ(sim.onScreen(), nullptr);  // below level 5
    DataManager::Instance().UserData.SetCurrentLevel(4);
    int closed = 0;
    Ads().ShowApplovinFullAdsIfPossible([&] { ++closed; });
    Frames(2);
    ASSERT_NE(sim.onScreen(), nullptr);
    EXPECT_EQ(sim.onScreen()->network, AdNetwork::Max);
    EXPECT_FALSE(Admob().IsBannerShown());
    Advance(4);
    EXPECT_EQ(closed, 1);
    EXPECT_NE(Ads().lastTimeShowAds(), AdController::kNever);
    Advance(1.1);
    EXPECT_TRUE(Admob().IsBannerShown());  // back a second after the close

    // The fifth MAX interstitial is a milestone of its own, never of the total.
    DataManager::Instance().SaveGameData.NumInterAdView = 4;
    DataManager::Instance().SaveGameData.NumVideoAdView = 6;
    Ads().ShowApplovinFullAdsIfPossible(nullptr);
    Advance(4);
    EXPECT_EQ(Count("campaign_ad_inter_view_5"), 1);
    EXPECT_EQ(Count("campaign_ad_total_view_10"), 0);
}

TEST_F(AdFlowTest, AnUnmetDayRequirementKeepsTheBranchSelectionInterstitialOffForTheRun) {
    Start(0, [] {
        auto& config = Consts::GameConfig::Instance();
        config.EnableTime = true;
        config.TimeConfig = {{1, 3}};
        DataManager::Instance().SaveGameData.UserActiveDay = 2;
    });
    Advance(2);
    DataManager::Instance().SaveGameData.UserActiveDay = 5;  // too late for this run
    Ads().ShowApplovinFullAdsIfPossible(nullptr);
    Advance(1);
    EXPECT_EQ(sim.onScreen(), nullptr);
    EXPECT_FALSE(Ads().activityReached());
}

TEST(AdRulesTest, TheRewardedInterstitialShareAndTheMaxRetryWaits) {
    struct Share {
        int r, rate;
        bool inter;
    };
    // The draw r chooses the interstitial when it is below the rate: 29 against 30 does, 30
    // against 30 does not. With draws from 0 to 99, a rate of 0 never chooses it and 100 always
    // does.
    for (const Share& s : {Share{0, 0, false}, Share{99, 0, false}, Share{0, 1, true}, Share{1, 1, false},
                           Share{29, 30, true}, Share{30, 30, false}, Share{99, 100, true}, Share{0, 100, true}})
        EXPECT_EQ(AdController::ChooseRewardInter(s.r, s.rate), s.inter) << s.r << " " << s.rate;
    // The wait doubles with each failed attempt, counted from 1, and stops growing at 64: attempt
    // 6 gives 64, and attempt 7 stays there instead of going to 128.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(Controllers::AppLovinController::RetryDelay(n), waits[n - 1]) << n;
}

}  // namespace
}  // namespace flow_test
