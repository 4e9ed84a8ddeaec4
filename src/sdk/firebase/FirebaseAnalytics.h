#pragma once
// Stand-in for Firebase Analytics: named events with string, 64-bit integer or real
// parameters. Each event becomes one line of the event log (sdk/EventLog.h) under the service
// "firebase_analytics". Like the client library, it rejects what it cannot send by throwing
// std::invalid_argument: an empty event name, or a text parameter whose value is missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace firebase::analytics {

class Parameter {
public:
    /// No value (std::monostate) is a text that was never set.
    using Value = std::variant<std::monostate, std::string, std::int64_t, double>;

    Parameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    Parameter(std::string name, const char* value) : name_(std::move(name)) {
        if (value) value_ = std::string(value);
    }
    Parameter(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (value) value_ = std::move(*value);
    }
    Parameter(std::string name, std::int64_t value) : name_(std::move(name)), value_(value) {}
    Parameter(std::string name, int value) : name_(std::move(name)), value_(std::int64_t{value}) {}
    Parameter(std::string name, double value) : name_(std::move(name)), value_(value) {}

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }

private:
    std::string name_;
    Value value_;
};

// Names of the standard parameters.
inline constexpr const char* kParameterAdPlatform = "ad_platform";
inline constexpr const char* kParameterAdFormat = "ad_format";
inline constexpr const char* kParameterAdSource = "ad_source";
inline constexpr const char* kParameterAdUnitName = "ad_unit_name";
inline constexpr const char* kParameterCurrency = "currency";
inline constexpr const char* kParameterValue = "value";

class FirebaseAnalytics {
public:
    static constexpr const char* kService = "firebase_analytics";

    static void LogEvent(std::string_view name);
    /// Parameters in the given order; a repeated name keeps the last value.
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
};

}  // namespace firebase::analytics
