/*
 * Simulates the ad networks: when their callbacks arrive, what each ad does on screen and what is
 * logged. Deliver queues a network callback with a due time, and Tick, run by the frame services,
 * hands due ones to a worker thread and waits for them. Work that must happen on the main thread
 * goes through RunOnMainThread and runs at the end of Tick. At most one full-screen ad is held at
 * a time; Present puts it up, and the clock, a script or a tap takes it down. Settings come from
 * defaults, a packaged asset and a local file, in that order.
 */
#include "sdk/AdSim.h"

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameServices.h"
#include "engine/core/Platform.h"
#include "engine/core/Overlay.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "sdk/AdOverlay.h"
#include "sdk/EventLog.h"

namespace sdk {

namespace {
// These tables are indexed by the enum's value, so their order must follow the enums. The network
// and format words are also the keys of the settings file, and the outcome words are its values
// for show.
constexpr const char* kNetworkWords[] = {"admob", "max"};
// Names used for a network in the event log, kept apart from the settings words.
constexpr const char* kNetworkServices[] = {"admob", "applovin_max"};
constexpr const char* kNetworkTitles[] = {"AdMob", "AppLovin MAX"};
constexpr const char* kFormatWords[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};
constexpr const char* kOutcomeWords[] = {"complete", "fail", "close", "wait"};
constexpr const char* kSettingsAsset = "sdk/AdSettings";
constexpr const char* kOverrideFile = "ad_sim.json";
}  // namespace

const char* NetworkWord(AdNetwork n) { return kNetworkWords[static_cast<int>(n)]; }
const char* NetworkService(AdNetwork n) { return kNetworkServices[static_cast<int>(n)]; }
const char* NetworkTitle(AdNetwork n) { return kNetworkTitles[static_cast<int>(n)]; }
const char* FormatWord(AdFormat f) { return kFormatWords[static_cast<int>(f)]; }
const char* OutcomeWord(ShowOutcome o) { return kOutcomeWords[static_cast<int>(o)]; }

// The match is exact, including case; an unknown word gives no value and the caller decides what
// that means.
std::optional<AdNetwork> NetworkFromWord(std::string_view word) {
    for (int i = 0; i < 2; ++i)
        if (word == kNetworkWords[i]) return static_cast<AdNetwork>(i);
    return std::nullopt;
}
std::optional<AdFormat> FormatFromWord(std::string_view word) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (word == kFormatWords[i]) return static_cast<AdFormat>(i);
    return std::nullopt;
}
std::optional<ShowOutcome> OutcomeFromWord(std::string_view word) {
    for (int i = 0; i < 4; ++i)
        if (word == kOutcomeWords[i]) return static_cast<ShowOutcome>(i);
    return std::nullopt;
}

// --- fill ---

FillRule FillRule::Probability(double p, std::uint32_t seed) {
    FillRule r;
    // Values outside 0 to 1 are clamped, and the same seed gives the same run of results.
    r.probability_ = std::clamp(p, 0.0, 1.0);
    r.rng_.seed(seed);
    return r;
}

FillRule FillRule::Sequence(std::vector<bool> outcomes) {
    FillRule r;
    r.sequence_ = std::move(outcomes);
    return r;
}

// Traced on "ok,fail": the first word ends at 2, the next starts at 3 and ends at 7, and start
// becomes 8, past the size. The loop also runs when start equals the size, so "ok," yields an
// empty last word and is refused, as is empty text. Spaces are not trimmed.
std::optional<FillRule> FillRule::Parse(std::string_view text) {
    std::vector<bool> outcomes;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = text.substr(start, comma - start);
        if (word == "ok") outcomes.push_back(true);
        else if (word == "fail") outcomes.push_back(false);
        else return std::nullopt;
        start = comma + 1;
    }
    if (outcomes.empty()) return std::nullopt;
    return Sequence(std::move(outcomes));
}

bool FillRule::Draw() {
    if (!sequence_.empty()) {
        // The last entry repeats once the sequence is used up: "fail,ok" gives fail, ok, ok and so
        // on. The position stops at the size, so it cannot run away.
        const bool ok = sequence_[std::min(next_, sequence_.size() - 1)];
        if (next_ < sequence_.size()) ++next_;
        return ok;
    }
    // The two certain cases return without using the generator; the rest draw a number from 0 up
    // to but not including 1.
    if (probability_ >= 1) return true;
    if (probability_ <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(rng_) < probability_;
}

// The mark shows the next entry to be drawn: "ok,fail,ok" after one draw reads "ok,>fail,ok". A
// used-up sequence has no mark.
std::string FillRule::Describe() const {
    if (sequence_.empty()) return fmt::format("{}", probability_);
    std::string s;
    for (std::size_t i = 0; i < sequence_.size(); ++i) {
        if (i) s += ',';
        if (i == next_) s += '>';
        s += sequence_[i] ? "ok" : "fail";
    }
    return s;
}

// --- settings ---

namespace {

// Changes only the fields whose keys are present, which is what lets several layers of settings be
// applied on top of each other. A bad value throws, and Apply turns that into its error text.
void ApplyFormat(AdFormatSettings& f, const engine::Json& j) {
    if (!j.is_object()) throw std::runtime_error("a format's settings must be an object");
    if (auto it = j.find("fill"); it != j.end()) {
        if (it->is_number()) {
            // The seed is read only with a probability, and is 1 when absent.
            f.fill = FillRule::Probability(it->get<double>(), j.value("seed", 1u));
        } else if (it->is_string()) {
            auto rule = FillRule::Parse(it->get<std::string>());
            if (!rule) throw std::runtime_error("fill must be a probability or a sequence such as \"ok,fail,ok\"");
            f.fill = *rule;
        } else {
            throw std::runtime_error("fill must be a probability or a sequence such as \"ok,fail,ok\"");
        }
    }
    // A missing key leaves the target as it was; a negative or non-numeric value is an error that
    // names the key.
    auto number = [&](const char* key, double& out) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_number() || it->get<double>() < 0) throw std::runtime_error(fmt::format("{} must be a number, 0 or more", key));
            out = it->get<double>();
        }
    };
    number("load_latency", f.loadLatency);
    number("duration", f.duration);
    number("reward_at", f.rewardAt);
    number("close_delay", f.closeDelay);
    // The helper writes a double, so the height passes through one and back.
    double banner = f.bannerHeight;
    number("banner_height", banner);
    f.bannerHeight = static_cast<float>(banner);
    if (auto it = j.find("show"); it != j.end()) {
        auto o = it->is_string() ? OutcomeFromWord(it->get<std::string>()) : std::nullopt;
        if (!o) throw std::runtime_error("show must be complete, fail, close or wait");
        f.outcome = *o;
    }
    if (auto it = j.find("revenue_micros"); it != j.end()) {
        if (!it->is_number_integer()) throw std::runtime_error("revenue_micros must be an integer");
        f.revenueMicros = it->get<std::int64_t>();
    }
    // A value that is not a string makes the JSON library throw, which Apply reports like the
    // other errors.
    if (auto it = j.find("precision"); it != j.end()) f.precision = it->get<std::string>();
    if (auto it = j.find("currency"); it != j.end()) f.currency = it->get<std::string>();
}

}  // namespace

// Fields set before an error keep their new values, so a caller that must not end up with half a
// change applies to a copy. The error text is written only on failure.
bool AdSimSettings::Apply(const engine::Json& json, std::string* error) {
    try {
        if (!json.is_object()) throw std::runtime_error("the settings must be a JSON object");
        for (int n = 0; n < 2; ++n) {
            auto it = json.find(kNetworkWords[n]);
            if (it == json.end()) continue;
            if (!it->is_object()) throw std::runtime_error(fmt::format("{} must be an object", kNetworkWords[n]));
            AdNetworkSettings& net = networks[n];
            if (auto lat = it->find("init_latency"); lat != it->end()) {
                if (!lat->is_number() || lat->get<double>() < 0) throw std::runtime_error("init_latency must be a number, 0 or more");
                net.initLatency = lat->get<double>();
            }
            // Default comes first and the format's own block second, so the specific one wins: a
            // default duration of 5 with 10 under rewarded gives rewarded 10 and the other formats
            // 5.
            if (auto d = it->find("default"); d != it->end())
                for (auto& f : net.formats) ApplyFormat(f, *d);
            for (int f = 0; f < kAdFormatCount; ++f)
                if (auto fj = it->find(kFormatWords[f]); fj != it->end()) ApplyFormat(net.formats[f], *fj);
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// --- the worker ---

struct AdSim::Impl {
    // The due time is on the clock of Now. The sequence number settles the order of jobs due at
    // the same moment.
    struct Job {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    // Guards the jobs, the batch and the flags below it; both condition variables wait on it.
    mutable std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<Job> jobs;            // waiting for their time
    std::vector<Job> batch;           // handed to the worker
    // False from the moment Tick hands over a batch until the worker has finished it. The worker
    // sleeps while it is true, and Tick sleeps while it is false.
    bool batchDone = true;
    bool stop = false;
    std::uint64_t nextSeq = 0;
    std::thread worker;
    // A separate lock for the main thread's queue, so queueing an action does not touch the job
    // lock.
    std::mutex mainMutex;
    std::vector<std::function<void()>> mainQueue;

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !batchDone; });
            if (stop) return;
            std::vector<Job> work;
            work.swap(batch);
            // The lock is released while callbacks run, because they may call Deliver, which takes
            // the same lock and would otherwise block for good.
            lock.unlock();
            RunJobs(work);
            lock.lock();
            batchDone = true;
            done.notify_all();
        }
    }
    // Each job has its own try block, so one that throws a standard exception is logged and the
    // rest still run.
    static void RunJobs(std::vector<Job>& work) {
        for (auto& job : work) {
            try {
                if (job.fn) job.fn();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Ad network callback failed: ") + e.what());
            }
        }
    }
    // The thread starts with the first delivery and not before. Deliver calls this with the lock
    // held, so the new thread waits at its own lock until the job is queued.
    void EnsureWorker() {
        if (!engine::Platform::threads()) return;
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
    }
};

AdSim::AdSim() : impl_(std::make_unique<Impl>()) {
    // The lambda looks the instance up when it runs; it must not run during this constructor,
    // since Get is still building the instance.
    engine::FrameServices::Add([] { AdSim::Get().Tick(); });
    // Static, because the overlay system keeps the pointer after the constructor returns.
    static AdOverlay overlay;
    engine::Overlay::Set(&overlay);
    LoadSettings();
}

AdSim::~AdSim() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. Jobs still waiting are dropped.
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

AdSim& AdSim::Get() {
    static AdSim sim;
    return sim;
}

void AdSim::SetClock(ClockFn clock) { clock_ = std::move(clock); }

// Due times and the moment an ad was shown are both measured with this, so replacing the clock in
// between shifts what is already scheduled.
double AdSim::Now() const {
    return clock_ ? clock_() : engine::Clock::Monotonic();
}

void AdSim::LoadSettings() {
    settings_ = AdSimSettings{};
    if (auto json = engine::Resources::LoadJson(kSettingsAsset)) {
        std::string error;
        if (!settings_.Apply(*json, &error)) engine::Log::Error("Ad settings cannot be read (" + error + "); the defaults stay");
    }  // a missing or malformed asset is logged by the loader; the defaults stay
    const std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / kOverrideFile;
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    engine::Json json;
    try {
        // The depth is checked on the raw text, before the parser descends into it.
        if (!engine::JsonDepthWithin(body, 16)) throw std::runtime_error("nested too deeply");
        json = engine::Json::parse(body);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{} cannot be read ({}); the packaged ad settings stay", file.string(), e.what()));
        return;
    }
    // The file is applied to a copy, since Apply can stop halfway; the packaged settings are
    // replaced only when all of it was accepted.
    AdSimSettings merged = settings_;
    std::string error;
    if (merged.Apply(json, &error)) settings_ = merged;
    else engine::Log::Error(fmt::format("{} cannot be read ({}); the packaged ad settings stay", file.string(), error));
}

// Even with no delay the callback waits for Tick and is not run inside this call, so callers may
// schedule while in the middle of changing their own state. A negative delay counts as 0.
void AdSim::Deliver(double delaySeconds, std::function<void()> callback) {
    std::lock_guard lock(impl_->mutex);
    impl_->EnsureWorker();
    impl_->jobs.push_back({Now() + std::max(0.0, delaySeconds), impl_->nextSeq++, std::move(callback)});
}

void AdSim::RunOnMainThread(std::function<void()> action) {
    std::lock_guard lock(impl_->mainMutex);
    impl_->mainQueue.push_back(std::move(action));
}

// Jobs already handed to the worker are not counted.
std::size_t AdSim::pending() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->jobs.size();
}

void AdSim::Tick() {
    // The screen goes first so that a reward or close it schedules with no delay is delivered in
    // this same tick.
    AdvanceScreen();
    // Callbacks may schedule more callbacks that are due at once (a retry with no latency):
    // deliver rounds until nothing due is left, a bounded number of times.
    for (int round = 0; round < 16; ++round) {
        const double now = Now();
        std::unique_lock lock(impl_->mutex);
        // Jobs that are not due yet move to the front and due ones to the back, so the due part
        // can be moved out and cut off in one piece.
        auto due = std::stable_partition(impl_->jobs.begin(), impl_->jobs.end(),
                                         [now](const Impl::Job& j) { return j.due > now; });
        if (due == impl_->jobs.end()) break;
        std::vector<Impl::Job> work(std::make_move_iterator(due), std::make_move_iterator(impl_->jobs.end()));
        impl_->jobs.erase(due, impl_->jobs.end());
        // Earlier due times first, then the order of scheduling. With equal times a reward queued
        // before a close therefore arrives before it.
        std::sort(work.begin(), work.end(), [](const Impl::Job& a, const Impl::Job& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (!engine::Platform::threads()) {
            // No worker where there are no threads: the network's callbacks run here.
            lock.unlock();
            Impl::RunJobs(work);
            continue;
        }
        impl_->batch = std::move(work);
        impl_->batchDone = false;
        impl_->wake.notify_all();
        // The main thread waits until the batch is done, so callbacks run on another thread but
        // not alongside the game's frame. A callback must not wait for an action it queued for the
        // main thread: that runs only after this loop.
        impl_->done.wait(lock, [&] { return impl_->batchDone; });
    }
    std::vector<std::function<void()>> main;
    {
        std::lock_guard lock(impl_->mainMutex);
        // Swapped out so the actions run without the lock. One that queues another action is fine;
        // the new one runs in the next tick.
        main.swap(impl_->mainQueue);
    }
    for (auto& action : main)
        if (action) action();
}

// --- the screen ---

bool AdSim::Present(ScreenAd ad, std::function<void()> onFailed) {
    // Refused when an ad is already up or the settings say this one fails. The failure goes
    // through Deliver, so the caller gets false before its callback runs.
    if (screen_ || ad.settings.outcome == ShowOutcome::FailToShow) {
        LogEvent(ad.network, "show_failed",
                 {{"unit_id", EventLog::String(ad.unitId)}, {"format", EventLog::String(FormatWord(ad.format))},
                  {"reason", EventLog::String(screen_ ? "another ad is on screen" : "the ad failed to show")}});
        Deliver(0, std::move(onFailed));
        return false;
    }
    ad.shownAt = Now();
    ad.onFailed = std::move(onFailed);
    // The ad is in place before the pause is announced, so code that reacts to the pause already
    // sees it on screen.
    screen_ = std::move(ad);
    // The ad's activity covers the game: the application goes to the background.
    screen_->opened = true;
    LogEvent(screen_->network, "shown",
             {{"unit_id", EventLog::String(screen_->unitId)}, {"format", EventLog::String(FormatWord(screen_->format))}});
    NotifyPause(true);
    Deliver(0, screen_->onOpened);
    return true;
}

// An ad of 5 seconds shown 2 seconds ago gives 3. With no ad it is 0, so callers that care must
// check for one first.
double AdSim::Countdown() const {
    if (!screen_) return 0;
    return std::max(0.0, screen_->settings.duration - (Now() - screen_->shownAt));
}

void AdSim::AdvanceScreen() {
    if (!screen_) return;
    const double t = Now() - screen_->shownAt;
    const auto& s = screen_->settings;
    const bool rewarded = screen_->format == AdFormat::Rewarded || screen_->format == AdFormat::RewardedInterstitial;
    switch (s.outcome) {
        case ShowOutcome::Complete:
            // A reward time beyond the end is pulled back to the end: 30 with a duration of 5 pays
            // at 5. The flag makes sure it is paid once.
            if (rewarded && !screen_->rewardEarned && t >= std::min(s.rewardAt, s.duration)) {
                screen_->rewardEarned = true;
                LogEvent(screen_->network, "reward", {{"unit_id", EventLog::String(screen_->unitId)}});
                Deliver(0, screen_->onReward);
            }
            // EndScreen empties the slot that s refers to, so nothing may read s after it.
            if (t >= s.duration + s.closeDelay) EndScreen(false, true);
            break;
        case ShowOutcome::CloseEarly:
            // Half of the earlier of the two times, so the ad closes before its reward: a reward
            // at 4 in an ad of 10 closes at 2.
            if (t >= std::min(s.rewardAt, s.duration) / 2) EndScreen(false, true);
            break;
        // A waiting ad does not end by time; it stays until Finish, Close, Fail, a tap after the
        // countdown, or Reset.
        default:
            break;
    }
}

// The ad is moved out and the slot emptied first, so code reached from here finds the screen free.
// With reward set, a rewarded ad pays now unless it has already paid.
void AdSim::EndScreen(bool reward, bool closed) {
    if (!screen_) return;
    ScreenAd ad = std::move(*screen_);
    screen_.reset();
    const bool rewarded = ad.format == AdFormat::Rewarded || ad.format == AdFormat::RewardedInterstitial;
    if (reward && rewarded && !ad.rewardEarned) {
        LogEvent(ad.network, "reward", {{"unit_id", EventLog::String(ad.unitId)}});
        Deliver(0, ad.onReward);
    }
    // Back in the game before the network reports the close, as on a phone.
    NotifyPause(false);
    if (closed) {
        LogEvent(ad.network, "closed", {{"unit_id", EventLog::String(ad.unitId)}, {"format", EventLog::String(FormatWord(ad.format))}});
        Deliver(0, ad.onClosed);
    }
}

// Ends the ad at once as if watched in full: the reward is given even when the countdown has not
// run out. Without an ad the reason comes back as text.
std::string AdSim::Finish() {
    if (!screen_) return "no ad is on screen";
    EndScreen(true, true);
    return "";
}

// Ends the ad without giving a reward; one already earned stays delivered.
std::string AdSim::Close() {
    if (!screen_) return "no ad is on screen";
    EndScreen(false, true);
    return "";
}

std::string AdSim::Fail() {
    if (!screen_) return "no ad is on screen";
    // The ad went away before it could play: the network reports a failure to show, no close.
    ScreenAd ad = std::move(*screen_);
    // Emptied before the pause ends, in the same order as in EndScreen. No reward and no close are
    // reported.
    screen_.reset();
    NotifyPause(false);
    LogEvent(ad.network, "show_failed",
             {{"unit_id", EventLog::String(ad.unitId)}, {"format", EventLog::String(FormatWord(ad.format))},
              {"reason", EventLog::String("failed while on screen")}});
    Deliver(0, ad.onFailed);
    return "";
}

// Refused during the countdown. For an ad that plays to its end this leaves the close delay as the
// time in which a tap can end it sooner.
bool AdSim::TapClose() {
    if (!screen_ || Countdown() > 0) return false;
    EndScreen(false, true);
    return true;
}

// --- bookkeeping ---

int AdSim::loadRequests(AdNetwork n, AdFormat f) const { return loadCounts_[static_cast<int>(n)][static_cast<int>(f)]; }
void AdSim::CountLoadRequest(AdNetwork n, AdFormat f) { ++loadCounts_[static_cast<int>(n)][static_cast<int>(f)]; }

void AdSim::LogEvent(AdNetwork network, std::string_view event, const engine::Json& params) {
    EventLog::Append(NetworkService(network), event, params);
}

void AdSim::NotifyPause(bool paused) {
    // A hook takes the place of the runtime's own notice. Without either, nothing is told.
    if (pauseHook_) pauseHook_(paused);
    else if (engine::Runtime::Exists()) engine::Runtime::Get().NotifyApplicationPause(paused);
}

// Waiting callbacks and actions are dropped without being run, and an ad on screen goes without a
// callback or a pause notice. The clock and the pause hook stay as set. Without reload the
// settings are the built-in defaults, with neither the asset nor the local file read.
void AdSim::Reset(bool reload) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->jobs.clear();
    }
    {
        std::lock_guard lock(impl_->mainMutex);
        impl_->mainQueue.clear();
    }
    screen_.reset();
    banner_ = Banner{};
    for (auto& n : loadCounts_)
        for (int& c : n) c = 0;
    if (reload) LoadSettings();
    else settings_ = AdSimSettings{};
}

}  // namespace sdk
