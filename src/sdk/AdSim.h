#pragma once
// The simulated ad networks behind the AdMob and AppLovin MAX stand-ins (sdk/admob, sdk/max).
//
// Model. A load request draws its fill on the calling (main) thread and its answer is handed to
// a worker thread, which runs the network's callback once the configured latency has passed on
// the sim's clock (the engine clock's monotonic count unless a test injects one). Tick(), run
// once per frame on the main thread, delivers every callback that has come due and waits until
// the worker has run them, so a stepped clock gives the same run every time while the game's
// code still receives its callbacks off the main thread, as on a phone.
//
// One full-screen ad can be on screen at a time. It is drawn above everything (sdk/AdOverlay),
// takes every touch, and sends the application to the background while it shows and back when
// it closes. Its outcome is a setting: it completes by itself after its duration (the reward
// earned on the way for rewarded formats), fails to show, is closed early, or waits for the
// script's `ad finish|close|fail`. The banner is drawn at the bottom with its reported height.
//
// Settings: assets/sdk/AdSettings.json, then ad_sim.json in the data folder member by member
// over it; unreadable text keeps the defaults with an error line. Script commands change fill
// and latency at run time. Every network event is written to the event log (services "admob"
// and "applovin_max").
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace sdk {

enum class AdNetwork { AdMob = 0, Max = 1 };
enum class AdFormat { Banner = 0, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormatCount = 5;

/// "admob", "max": the script's words.
const char* NetworkWord(AdNetwork network);
/// "admob", "applovin_max": the event log's services.
const char* NetworkService(AdNetwork network);
/// "AdMob", "AppLovin MAX": what the ad card says.
const char* NetworkTitle(AdNetwork network);
/// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
const char* FormatWord(AdFormat format);
std::optional<AdNetwork> NetworkFromWord(std::string_view word);
std::optional<AdFormat> FormatFromWord(std::string_view word);

enum class ShowOutcome { Complete, FailToShow, CloseEarly, WaitForScript };
/// "complete", "fail", "close", "wait".
const char* OutcomeWord(ShowOutcome outcome);
std::optional<ShowOutcome> OutcomeFromWord(std::string_view word);

/// Whether a load fills: a seeded probability, or a sequence of outcomes whose last entry
/// repeats once it is used up.
class FillRule {
public:
    FillRule() = default;
    static FillRule Probability(double p, std::uint32_t seed);
    static FillRule Sequence(std::vector<bool> outcomes);
    /// "ok", "fail", "ok,fail,ok"; nothing for other text.
    static std::optional<FillRule> Parse(std::string_view text);

    bool Draw();
    std::string Describe() const;

private:
    double probability_ = 1;
    std::vector<bool> sequence_;
    std::size_t next_ = 0;
    std::mt19937 rng_{1};
};

struct AdFormatSettings {
    FillRule fill;
    double loadLatency = 0.3;       // seconds from request to loaded / failed
    ShowOutcome outcome = ShowOutcome::Complete;
    double duration = 3;            // seconds on screen before the viewer may close it
    double rewardAt = 2.5;          // seconds into a rewarded ad when the reward is earned
    double closeDelay = 0.5;        // the simulated viewer closes it this long after the countdown
    std::int64_t revenueMicros = 12000;
    std::string precision = "Estimated";
    std::string currency = "USD";
    float bannerHeight = 168;       // pixels
};

struct AdNetworkSettings {
    double initLatency = 0.2;
    AdFormatSettings formats[kAdFormatCount];
    AdFormatSettings& operator[](AdFormat f) { return formats[static_cast<int>(f)]; }
    const AdFormatSettings& operator[](AdFormat f) const { return formats[static_cast<int>(f)]; }
};

struct AdSimSettings {
    AdNetworkSettings networks[2];
    AdNetworkSettings& operator[](AdNetwork n) { return networks[static_cast<int>(n)]; }
    const AdNetworkSettings& operator[](AdNetwork n) const { return networks[static_cast<int>(n)]; }

    /// Applies one settings text over these values: {"admob": {"init_latency": 0.2, "default":
    /// {...}, "rewarded": {"fill": "ok,fail", "load_latency": 1, "show": "wait", ...}}, "max": ...}.
    /// False (and the reason) when the text or a member cannot be read; members read before the
    /// fault stay applied.
    bool Apply(const engine::Json& json, std::string* error);
};

/// A full-screen ad on screen.
struct ScreenAd {
    AdNetwork network = AdNetwork::AdMob;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double shownAt = 0;
    AdFormatSettings settings;
    bool rewardEarned = false;
    bool opened = false;  // the presented callback was scheduled and the app sent to the background
    /// Worker-thread callbacks of the ad object that is shown (each may be empty).
    std::function<void()> onOpened, onReward, onClosed, onFailed;
};

class AdSim {
public:
    using ClockFn = std::function<double()>;

    static AdSim& Get();

    /// The clock the sim counts latency and screen time on (seconds, monotonic).
    void SetClock(ClockFn clock);
    double Now() const;

    // --- settings ---
    /// Packaged settings, then the data folder's ad_sim.json over them.
    void LoadSettings();
    AdSimSettings& settings() { return settings_; }
    AdFormatSettings& format(AdNetwork n, AdFormat f) { return settings_[n][f]; }

    // --- the worker ---
    /// Runs `callback` on the worker thread `delaySeconds` after now.
    void Deliver(double delaySeconds, std::function<void()> callback);
    /// Queues work for the main thread (the ad client's main-thread executor); it runs at the end
    /// of the next Tick, after the worker's callbacks.
    void RunOnMainThread(std::function<void()> action);
    /// Main thread, once per frame: advances the ad on screen, delivers due callbacks on the
    /// worker and waits for them, then runs the main-thread queue.
    void Tick();
    /// Callbacks waiting for their time.
    std::size_t pending() const;

    // --- the screen ---
    /// Puts a full-screen ad up; false (nothing shown) when another one is on screen or the
    /// outcome is "fail", after scheduling onFailed on the worker.
    bool Present(ScreenAd ad, std::function<void()> onFailed);
    const ScreenAd* onScreen() const { return screen_ ? &*screen_ : nullptr; }
    /// Seconds left on the ad's countdown (0 once the close button shows).
    double Countdown() const;
    /// The script's words; an empty text on success, else why not.
    std::string Finish();
    std::string Close();
    std::string Fail();
    /// The viewer's close button (after the countdown); false when it does not show yet.
    bool TapClose();

    // --- the banner ---
    struct Banner {
        AdNetwork network = AdNetwork::AdMob;
        std::string unitId;
        bool loaded = false;
        bool visible = false;
        float heightPx = 0;
    };
    /// The banner on screen, if one is loaded and shown.
    const Banner* banner() const { return banner_.visible && banner_.loaded ? &banner_ : nullptr; }
    void SetBanner(const Banner& banner) { banner_ = banner; }
    void ClearBanner() { banner_ = Banner{}; }

    // --- what the networks were asked ---
    /// Every load request, counted per network and format since start.
    int loadRequests(AdNetwork n, AdFormat f) const;
    void CountLoadRequest(AdNetwork n, AdFormat f);

    /// One event-log line for the network ("admob" / "applovin_max").
    static void LogEvent(AdNetwork network, std::string_view event, const engine::Json& params);

    /// Back to a fresh sim (tests): nothing on screen, no pending callbacks, settings reloaded
    /// from the packaged defaults only when `reload` is set, otherwise code defaults.
    void Reset(bool reload = false);

    /// Application pause notifications while a full-screen ad shows (the engine runtime's,
    /// unless a test sets another).
    void SetPauseHook(std::function<void(bool paused)> hook) { pauseHook_ = std::move(hook); }

    ~AdSim();

private:
    AdSim();
    struct Impl;
    void AdvanceScreen();
    void EndScreen(bool reward, bool closed);
    void NotifyPause(bool paused);

    std::unique_ptr<Impl> impl_;
    AdSimSettings settings_;
    std::optional<ScreenAd> screen_;
    Banner banner_;
    ClockFn clock_;
    std::function<void(bool)> pauseHook_;
    int loadCounts_[2][kAdFormatCount] = {};
};

}  // namespace sdk
