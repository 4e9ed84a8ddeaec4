#pragma once
// Stand-in for Firebase Remote Config. Values are texts; typed reads parse them and throw
// ConfigValueError on text that does not parse:
//   bool:  "1" "true" "t" "yes" "y" "on" are true; "0" "false" "f" "no" "n" "off" "" are false
//          (any letter case); anything else is an error.
//   long:  decimal with optional surrounding white space and sign, inside the 64-bit range.
// FetchAsync reads the remote values from the source named in the settings: a JSON object of
// key -> value in a file (relative paths are taken from the persistent data folder) or at an
// http(s):// or file:// address fetched with the engine's HTTP client. Fetched values take
// effect at ActivateAsync. Every continuation runs on the main thread, after the latency.
// The settings can force a failed, throttled, pending or canceled fetch.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace firebase::remote_config {

class ConfigValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bool rule above; nothing for text outside both lists.
std::optional<bool> ParseBoolean(std::string_view text);
/// The long rule above; nothing for text that is not a decimal integer in range.
std::optional<std::int64_t> ParseLong(std::string_view text);

/// The remote values of a fetched text: a JSON object of key -> value; texts are kept as they
/// are, null as "", other values as their compact JSON ("true", "12", "{\"0\":60}"). Nothing
/// (and the reason in `error`) for any other text.
std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view body, std::string& error);

enum class ValueSource { StaticValue, RemoteValue, DefaultValue };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string key, std::string text, ValueSource source)
        : key_(std::move(key)), text_(std::move(text)), source_(source) {}

    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    ValueSource Source() const { return source_; }

private:
    std::string key_;
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

/// A default value as registered: bool, integer or text.
using ConfigDefault = std::variant<bool, std::int64_t, std::string>;
/// Defaults in registration order.
using ConfigDefaults = std::vector<std::pair<std::string, ConfigDefault>>;
/// The text a default is kept as ("true"/"false", decimal, the text itself).
std::string ToText(const ConfigDefault& value);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    using Clock = std::chrono::system_clock;
    Clock::time_point FetchTime{};          // last successful fetch; the epoch when none
    remote_config::LastFetchStatus LastFetchStatus = remote_config::LastFetchStatus::Failure;
    remote_config::FetchFailureReason LastFetchFailureReason = remote_config::FetchFailureReason::Invalid;
    Clock::time_point ThrottledEndTime{};   // when the last fetch was throttled
};
/// "2026-12-23 10:48:26 UTC"; "never" for the epoch.
std::string FormatTime(ConfigInfo::Clock::time_point time);

/// The completed fetch operation handed to the continuation.
struct FetchTask {
    bool IsCanceled = false;
    bool IsFaulted = false;
    bool IsCompleted = true;
    std::string Error;
};

enum class ForcedFetch { None, Failure, FailureUnspecified, Throttled, Pending, Canceled };
/// "none", "failure", "failure_unspecified", "throttled", "pending", "canceled"; else None.
ForcedFetch ForcedFetchFromString(const std::string& text);

struct RemoteConfigSettings {
    /// A file path, or an http://, https:// or file:// address; empty: no remote values (a
    /// fetch fails as it would offline).
    std::string source = "remote_config.json";
    double latencySeconds = 0.5;
    double timeoutSeconds = 10;
    ForcedFetch forceFetch = ForcedFetch::None;
    /// How long a forced throttling lasts.
    double throttleSeconds = 3600;
};

class FirebaseRemoteConfig {
public:
    static FirebaseRemoteConfig& DefaultInstance();
    static RemoteConfigSettings& settings();
    /// Drops every value, status and operation in flight (continuations of those never run).
    static void Reset();

    void SetDefaultsAsync(const ConfigDefaults& defaults, std::function<void()> continuation);
    /// A fetch; a cache age of zero always asks the source afresh (the only age the stand-in
    /// knows: it keeps no cache between fetches).
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> continuation);
    /// Makes the last fetched values the active ones; the continuation is told whether any changed.
    void ActivateAsync(std::function<void(bool)> continuation);

    /// The active remote value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;
    std::vector<std::string> Keys() const;
    const ConfigInfo& Info() const { return info_; }

private:
    void CompleteFetch(std::uint64_t epoch, FetchTask task, std::function<void(const FetchTask&)> continuation);
    void FinishFetch(std::uint64_t epoch, const std::string& body, const std::string& error,
                     std::function<void(const FetchTask&)> continuation);

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
    std::uint64_t epoch_ = 1;
};

}  // namespace firebase::remote_config
