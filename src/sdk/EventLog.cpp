/*
 * Turns service events into JSON lines and appends them to one file. Append wraps its parameters
 * in a "params" member and goes through AppendFields, which builds the whole line first and only
 * then takes the mutex to write it. That mutex guards both the file and the explicit path, so
 * SetPath may run while other threads log.
 */
#include "sdk/EventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
// Read or assigned only with LogMutex held; empty means the data folder's file is used.
std::string& ExplicitPath() {
    static std::string path;
    return path;
}
engine::Json Typed(const char* type, engine::Json value) {
    engine::Json j = engine::Json::object();
    j["type"] = type;
    j["value"] = std::move(value);
    return j;
}
}  // namespace

std::string EventLog::Path() {
    {
        std::lock_guard lock(LogMutex());
        if (!ExplicitPath().empty()) return ExplicitPath();
    }
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void EventLog::SetPath(std::string path) {
    std::lock_guard lock(LogMutex());
    ExplicitPath() = std::move(path);
}

engine::Json EventLog::String(std::string_view value) { return Typed("string", std::string(value)); }
engine::Json EventLog::Int(std::int64_t value) { return Typed("int", value); }
engine::Json EventLog::Real(double value) { return Typed("real", value); }
engine::Json EventLog::Null() { return Typed("null", nullptr); }

// A key given twice keeps its last text, since each entry assigns to the same member.
engine::Json EventLog::Map(const std::vector<std::pair<std::string, std::optional<std::string>>>& entries) {
    engine::Json values = engine::Json::object();
    for (const auto& [key, text] : entries) values[key] = text ? engine::Json(*text) : engine::Json(nullptr);
    return Typed("map", std::move(values));
}

std::string EventLog::Timestamp() {
    using namespace std::chrono;
    const auto now = engine::Clock::Utc();
    // Milliseconds within the second: a count of 1234567 gives 567, printed after the seconds that
    // floor leaves below.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const auto t = static_cast<std::time_t>(floor<seconds>(now).time_since_epoch().count());
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

void EventLog::Append(std::string_view service, std::string_view event, const engine::Json& params) noexcept {
    try {
        // Null parameters become an empty object, so the line still carries a "params" member.
        AppendFields(service, event, engine::Json{{"params", params.is_null() ? engine::Json::object() : params}});
    } catch (...) {
        engine::Log::Warning("Event log: a line was lost");
    }
}

void EventLog::AppendFields(std::string_view service, std::string_view event, const engine::Json& fields) noexcept {
    try {
        engine::Json line = engine::Json::object();
        line["service"] = std::string(service);
        line["event"] = std::string(event);
        // Members named "service" or "event" would replace the values set above, while "time" is
        // assigned last and wins over a field of that name. Anything but an object adds no
        // members.
        if (fields.is_object())
            for (const auto& [key, value] : fields.items()) line[key] = value;
        line["time"] = Timestamp();
        // Texts from outside (ad networks, the promotion server) may not be valid UTF-8; the
        // log keeps the line with replacement characters rather than losing it.
        std::string text = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        text += '\n';

        // Path() locks the same non-recursive mutex, so it has to be called before the lock is
        // taken here; the other order would deadlock.
        const std::filesystem::path path = Path();
        std::lock_guard lock(LogMutex());
        // A failure to create the folder is not reported here; it shows up as the failed open
        // below.
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        // Opened per line: the file may be moved or removed while the game runs, and a line
        // is on disk once this returns.
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file) {
            engine::Log::Warning(fmt::format("Event log: cannot open {}", path.string()));
            return;
        }
        // The line goes out in one write under the lock, so lines from two threads do not mix.
        // Their times were taken before it, so neighbouring lines can be slightly out of order.
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        const bool flushed = std::fflush(file) == 0;
        std::fclose(file);
        if (!written || !flushed) engine::Log::Warning(fmt::format("Event log: cannot write {}", path.string()));
    } catch (...) {
        // The game goes on without this line, and says so.
        engine::Log::Warning("Event log: a line was lost");
    }
}

}  // namespace sdk
