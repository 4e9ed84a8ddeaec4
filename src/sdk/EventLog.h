#pragma once
// The event log of the outside-service stand-ins: every event a service receives becomes one
// JSON object on one line of <data folder>/events.jsonl,
//   {"service":"appsflyer","event":"level_end","params":{"day":{"type":"string","value":"0"}},
//    "time":"2026-12-23T10:50:00.123Z"}
// Parameters keep the order they were given in; each carries its type ("string", "int",
// "real", "map" or "null"). Every line is flushed as it is written, so an operator can follow
// the file and a test can read it even after a crash. Writing never throws: a line that cannot
// be written is dropped with a warning. Safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace sdk {

class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";

    /// Application::persistentDataPath()/events.jsonl, read at each write, unless set.
    static std::string Path();
    /// An explicit file; an empty path goes back to the data folder's file.
    static void SetPath(std::string path);

    /// Appends one line; `params` is an object built from the typed values below.
    static void Append(std::string_view service, std::string_view event, const engine::Json& params) noexcept;
    /// Appends one line with the members of `fields` beside service and event (in place of params).
    static void AppendFields(std::string_view service, std::string_view event, const engine::Json& fields) noexcept;

    // Typed parameter values.
    static engine::Json String(std::string_view value);
    static engine::Json Int(std::int64_t value);
    static engine::Json Real(double value);
    static engine::Json Null();
    /// A map of texts (additional parameters of a record); a missing text is written as null.
    static engine::Json Map(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries);

    /// Now, in UTC, as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string Timestamp();
};

}  // namespace sdk
