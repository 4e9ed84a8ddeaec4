/*
 * Fetches a JSON object of settings from an address or a file and serves its values as text that
 * callers parse by type. A fetch stores its result in fetched_ only; ActivateAsync moves it to
 * active_, where GetValue finds it ahead of the defaults. Continuations are posted to the runtime,
 * never called directly. Each pending step carries the epoch it began in, and Reset raises the
 * epoch, so work begun earlier is dropped without calling its continuation.
 */
#include "sdk/firebase/RemoteConfig.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/net/Http.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"
#include "sdk/firebase/SettingsStore.h"

namespace firebase::remote_config {

namespace {

// The casts to unsigned char are required: std::tolower is undefined for negative char values
// other than EOF.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Shortens long values to 80 bytes so that an error message cannot carry a whole remote document.
std::string Quote(std::string_view text) {
    constexpr size_t kShown = 80;
    return text.size() <= kShown ? fmt::format("\"{}\"", text) : fmt::format("\"{}...\"", text.substr(0, kShown));
}

// Values are written back out as text, which recurses once per level.
constexpr int kMaxRemoteDepth = 64;

bool IsAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://") || source.starts_with("file://");
}

}  // namespace

// Flattens the top level to texts: {"a": 1, "b": "x", "c": null, "d": [1,2]} gives "1", "x", ""
// and "[1,2]". On failure it fills error and returns nothing; on success error is left untouched.
std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view body, std::string& error) {
    // The depth is checked on the raw text, before any nested value is built.
    if (!engine::JsonDepthWithin(body, kMaxRemoteDepth)) {
        error = "the remote values nest too deeply";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    engine::Json json = engine::Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the remote values are not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) values[key] = value.get<std::string>();
        else if (value.is_null()) values[key] = "";
        else values[key] = value.dump();
    }
    return values;
}

// An empty text is false, so a key with no value anywhere reads as false instead of failing.
// Spaces are not trimmed: " true" is not a boolean.
std::optional<bool> ParseBoolean(std::string_view text) {
    if (text.empty()) return false;
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (EqualsIgnoreCase(text, t)) return true;
    for (const char* f : {"0", "false", "f", "no", "n", "off"})
        if (EqualsIgnoreCase(text, f)) return false;
    return std::nullopt;
}

// Reads a whole decimal integer with an optional sign and surrounding spaces. Empty text, a lone
// sign, other characters and values out of range give nullopt.
std::optional<std::int64_t> ParseLong(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    // Accumulate as a negative number so that INT64_MIN fits.
    std::int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests for overflow before it can happen. At -922337203685477580, digit 8 gives the limit
        // -922337203685477580 and passes, reaching INT64_MIN exactly; digit 9 gives
        // -922337203685477579 and is refused.
        if (value < (INT64_MIN + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // INT64_MIN has no positive counterpart, so "9223372036854775808" is refused while the
        // same digits with a minus sign are accepted. "42" runs 0, -4, -42 and is negated to 42.
        if (value == INT64_MIN) return std::nullopt;
        value = -value;
    }
    return value;
}

bool ConfigValue::BooleanValue() const {
    if (auto v = ParseBoolean(text_)) return *v;
    throw ConfigValueError(fmt::format("Remote config value {} of \"{}\" is not a boolean", Quote(text_), key_));
}

// Unlike BooleanValue, this throws for an empty text, so a key without any value cannot be read as
// a number.
std::int64_t ConfigValue::LongValue() const {
    if (auto v = ParseLong(text_)) return *v;
    throw ConfigValueError(fmt::format("Remote config value {} of \"{}\" is not a long integer", Quote(text_), key_));
}

double ConfigValue::DoubleValue() const {
    // strtod needs a null-terminated text, hence the copy.
    const std::string text(text_);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer must reach the terminator, so "1.5x" and "1.5 " are refused; leading spaces
    // pass because strtod skips them.
    if (text.empty() || errno == ERANGE || end == text.c_str() || *end != '\0')
        throw ConfigValueError(fmt::format("Remote config value {} of \"{}\" is not a number", Quote(text_), key_));
    return v;
}

// Defaults are stored as text like remote values, so both go through the same parsers: true
// becomes "true", which ParseBoolean reads back.
std::string ToText(const ConfigDefault& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

std::string FormatTime(ConfigInfo::Clock::time_point time) {
    // A default-constructed time marks an event that has not happened, so the epoch itself also
    // prints as "never".
    if (time == ConfigInfo::Clock::time_point{}) return "never";
    const std::time_t t = ConfigInfo::Clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buffer;
}

// An unknown word gives None, so a misspelled setting leads to a normal fetch.
ForcedFetch ForcedFetchFromString(const std::string& text) {
    if (text == "failure") return ForcedFetch::Failure;
    if (text == "failure_unspecified") return ForcedFetch::FailureUnspecified;
    if (text == "throttled") return ForcedFetch::Throttled;
    if (text == "pending") return ForcedFetch::Pending;
    if (text == "canceled") return ForcedFetch::Canceled;
    return ForcedFetch::None;
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    static FirebaseRemoteConfig instance;
    return instance;
}

RemoteConfigSettings& FirebaseRemoteConfig::settings() {
    detail::EnsureSettingsLoaded();
    return detail::RawRemoteConfigSettings();
}

// The instance is overwritten in place, so the pointers held by pending callbacks stay valid. The
// epoch is carried over and raised because a fresh instance would start its count again and could
// match old callbacks. The settings are kept elsewhere and are not reset.
void FirebaseRemoteConfig::Reset() {
    FirebaseRemoteConfig& rc = DefaultInstance();
    const std::uint64_t epoch = rc.epoch_ + 1;
    rc = FirebaseRemoteConfig();
    rc.epoch_ = epoch;
}

void FirebaseRemoteConfig::SetDefaultsAsync(const ConfigDefaults& defaults, std::function<void()> continuation) {
    // Defaults apply at once and merge with earlier ones; only the continuation waits for the
    // runtime.
    for (const auto& [key, value] : defaults) defaults_[key] = ToText(value);
    const std::uint64_t epoch = epoch_;
    engine::Runtime::Get().Post([this, epoch, continuation] {
        if (epoch == epoch_ && continuation) continuation();
    });
}

// The cache age is ignored, so each call starts a fetch of its own after the configured latency.
void FirebaseRemoteConfig::FetchAsync(std::chrono::seconds /*cacheExpiration*/,
                                      std::function<void(const FetchTask&)> continuation) {
    const std::uint64_t epoch = epoch_;
    // A copy, so that later changes to the settings do not affect this fetch.
    const RemoteConfigSettings s = settings();
    engine::Tweens::DelayedCall(nullptr, static_cast<float>(s.latencySeconds), [this, epoch, s, continuation] {
        if (epoch != epoch_) return;
        const auto now = ConfigInfo::Clock::time_point(engine::Clock::Utc().time_since_epoch());
        FetchTask task;
        // Forced outcomes update info_ before completing, so the continuation sees the matching
        // status. They never touch fetched_, and values from an earlier fetch can still be
        // activated.
        switch (s.forceFetch) {
            case ForcedFetch::None: break;
            case ForcedFetch::Failure:
            case ForcedFetch::FailureUnspecified:
                task.IsFaulted = true;
                task.Error = "fetch failure forced by the settings";
                info_.LastFetchStatus = LastFetchStatus::Failure;
                info_.LastFetchFailureReason = s.forceFetch == ForcedFetch::Failure ? FetchFailureReason::Error
                                                                                    : FetchFailureReason::Invalid;
                return CompleteFetch(epoch, task, continuation);
            case ForcedFetch::Throttled:
                task.IsFaulted = true;
                task.Error = "fetch throttled";
                info_.LastFetchStatus = LastFetchStatus::Failure;
                info_.LastFetchFailureReason = FetchFailureReason::Throttled;
                // The fractional seconds must be cast explicitly to the clock's tick: 1.5 seconds
                // ends the throttling 1500 milliseconds from now.
                info_.ThrottledEndTime =
                    now + std::chrono::duration_cast<ConfigInfo::Clock::duration>(std::chrono::duration<double>(s.throttleSeconds));
                return CompleteFetch(epoch, task, continuation);
            case ForcedFetch::Pending:
                info_.LastFetchStatus = LastFetchStatus::Pending;
                return CompleteFetch(epoch, task, continuation);
            case ForcedFetch::Canceled:
                task.IsCanceled = true;
                task.IsCompleted = false;
                info_.LastFetchStatus = LastFetchStatus::Failure;
                info_.LastFetchFailureReason = FetchFailureReason::Invalid;
                return CompleteFetch(epoch, task, continuation);
        }
        if (s.source.empty()) return FinishFetch(epoch, "", "no remote configuration source", continuation);
        if (IsAddress(s.source)) {
            engine::HttpRequest request;
            request.url = s.source;
            request.timeoutSeconds = s.timeoutSeconds;
            // 4 MiB, the same bound at which the file branch below stops reading.
            request.maxBytes = 4u << 20;
            engine::Http::Get(request, [this, epoch, continuation](const engine::HttpResponse& r) {
                // A network error brings its own text, whereas an answer with a failing status is
                // reported by its number.
                if (r.isNetworkError()) return FinishFetch(epoch, "", r.error, continuation);
                if (!r.succeeded()) return FinishFetch(epoch, "", fmt::format("HTTP status {}", r.status), continuation);
                FinishFetch(epoch, r.body, "", continuation);
            });
            return;
        }
        std::filesystem::path path(s.source);
        // Relative paths start at the data folder, not at the working directory.
        if (path.is_relative()) path = std::filesystem::path(engine::Application::persistentDataPath()) / path;
        std::string body;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[8192];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && body.size() < (4u << 20)) body.append(buffer, n);
            std::fclose(f);
            FinishFetch(epoch, body, "", continuation);
        } else {
            FinishFetch(epoch, "", "cannot read " + path.string(), continuation);
        }
    });
}

// Handles the end of an unforced fetch. An empty error means that body holds an answer, which
// still has to parse.
void FirebaseRemoteConfig::FinishFetch(std::uint64_t epoch, const std::string& body, const std::string& error,
                                       std::function<void(const FetchTask&)> continuation) {
    // An HTTP answer can arrive long after the check made when the request began, so the epoch is
    // tested again.
    if (epoch != epoch_) return;
    FetchTask task;
    std::string why = error;
    std::optional<std::map<std::string, std::string>> values;
    if (why.empty()) values = ParseRemoteValues(body, why);
    if (values) {
        // Replaces any result that was fetched but not activated; a failure leaves that result in
        // place.
        fetched_ = std::move(values);
        info_.LastFetchStatus = LastFetchStatus::Success;
        info_.FetchTime = ConfigInfo::Clock::time_point(engine::Clock::Utc().time_since_epoch());
    } else {
        task.IsFaulted = true;
        task.Error = why;
        info_.LastFetchStatus = LastFetchStatus::Failure;
        info_.LastFetchFailureReason = FetchFailureReason::Error;
        engine::Log::Warning("[RemoteConfig] fetch failed: " + why);
    }
    CompleteFetch(epoch, std::move(task), std::move(continuation));
}

// The epoch is compared once more when the posted work runs, since Reset may come between posting
// and running.
void FirebaseRemoteConfig::CompleteFetch(std::uint64_t epoch, FetchTask task,
                                         std::function<void(const FetchTask&)> continuation) {
    engine::Runtime::Get().Post([this, epoch, task = std::move(task), continuation] {
        if (epoch == epoch_ && continuation) continuation(task);
    });
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool)> continuation) {
    bool changed = false;
    if (fetched_) {
        // Compared before the move empties fetched_. The new set replaces the old one whole: a key
        // the server no longer sends falls back to its default.
        changed = *fetched_ != active_;
        active_ = std::move(*fetched_);
        // Moving from the content leaves the optional engaged; without the reset, a second
        // activation would swap in the moved-from map.
        fetched_.reset();
    }
    const std::uint64_t epoch = epoch_;
    engine::Runtime::Get().Post([this, epoch, changed, continuation] {
        if (epoch == epoch_ && continuation) continuation(changed);
    });
}

// A remote null is stored as an empty text and still hides the default. A key found nowhere gives
// an empty text marked StaticValue rather than an error.
ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(key, it->second, ValueSource::RemoteValue);
    if (auto it = defaults_.find(key); it != defaults_.end())
        return ConfigValue(key, it->second, ValueSource::DefaultValue);
    return ConfigValue(key, "", ValueSource::StaticValue);
}

// Lists each key once, defaults first and then those that only the active values have. Fetched
// values that await activation are not included.
std::vector<std::string> FirebaseRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : defaults_) keys.push_back(k);
    for (const auto& [k, v] : active_)
        if (!defaults_.count(k)) keys.push_back(k);
    return keys;
}

}  // namespace firebase::remote_config
