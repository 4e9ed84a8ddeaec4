/*
 * Sends each log line to the terminal and then to the registered sinks. The level, console switch
 * and sink list sit in one state guarded by a mutex; a write copies what it needs under the lock
 * and does its output after letting go. The file sink flushes line by line, while the capture sink
 * stores lines under a mutex of its own, so they can be counted while other threads log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};
LogState& state() {
    // Built on the first call, so a log line written during another file's static initialisation
    // finds it ready.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) noexcept {
    try {
        auto& s = state();
        std::vector<std::shared_ptr<LogSink>> sinks;
        bool console = false;
        {
            std::lock_guard lock(s.mutex);
            // The copy keeps each sink alive through this write even if another thread removes it,
            // so a removed sink may still get one last line. Calling sinks unlocked also lets one
            // call back into Log without deadlocking on this mutex.
            sinks = s.sinks;
            console = s.consoleEnabled && level >= s.consoleLevel;
        }
        if (console) {
            std::FILE* out = level == LogLevel::Info ? stdout : stderr;
            // A string_view need not end in a null, so the length goes in as the precision.
            std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        }
        for (auto& sink : sinks) sink->Write(level, text);
    } catch (...) {
        // A log line is never worth a failure; the terminal still hears that one went missing.
        std::fputs("[log] a line was lost\n", stderr);
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(state().mutex);
    state().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(state().mutex);
    // Drops every entry holding this pointer, so one call undoes repeated adds; an unknown sink
    // changes nothing.
    std::erase(state().sinks, sink);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = enabled;
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // Flushed per line so that lines already logged survive if the process crashes.
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

std::vector<CaptureSink::Entry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.text == text; }));
}

int CaptureSink::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.level == level && e.text == text; }));
}

int CaptureSink::CountContaining(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](auto& e) { return e.text.find(fragment) != std::string::npos; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
