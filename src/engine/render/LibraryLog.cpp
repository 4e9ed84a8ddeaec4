#include "engine/render/LibraryLog.h"

#include <SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__  // the web page has no FFmpeg
#include "engine/render/FfmpegLibrary.h"
#endif

namespace engine {

namespace {

std::atomic<bool> g_routed{false};
#ifndef __EMSCRIPTEN__
std::atomic<const FfmpegLibrary*> g_ffmpeg{nullptr};

// FFmpeg hands over lines in pieces (a context prefix, then the text, the newline last); each
// thread gathers its own until the line is complete.
void FromFfmpeg(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_INFO) return;  // verbose and debug
    thread_local std::string pending;
    thread_local int pendingLevel = AV_LOG_INFO;
    thread_local int prefix = 1;
    char piece[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = g_ffmpeg.load()->av_log_format_line2(context, level, format, copy, piece, sizeof piece, &prefix);
    va_end(copy);
    if (n < 0) return;
    if (pending.empty() || level < pendingLevel) pendingLevel = level;
    pending += piece;
    if (pending.empty() || pending.back() != '\n') {
        if (pending.size() < 4096) return;  // a line without an end is let go at some point
    } else {
        pending.pop_back();
    }
    const LogLevel to = pendingLevel <= AV_LOG_ERROR ? LogLevel::Error
                        : pendingLevel <= AV_LOG_WARNING ? LogLevel::Warning
                                                         : LogLevel::Info;
    if (!pending.empty()) Log::Write(to, "FFmpeg: " + pending);
    pending.clear();
}
#endif

void FromSdl(void*, int category, SDL_LogPriority priority, const char* message) {
    (void)category;
    if (priority < SDL_LOG_PRIORITY_INFO || !message) return;
    const LogLevel to = priority >= SDL_LOG_PRIORITY_ERROR ? LogLevel::Error
                        : priority == SDL_LOG_PRIORITY_WARN ? LogLevel::Warning
                                                            : LogLevel::Info;
    Log::Write(to, std::string("SDL: ") + message);
}

}  // namespace

void RouteLibraryLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_LogSetOutputFunction(FromSdl, nullptr);
        g_routed = true;
    });
#ifndef __EMSCRIPTEN__
    // FFmpeg's messages join ours once its libraries are open; now, if they already are.
    FfmpegLibrary::SetOpenHook(&RouteFfmpegLogs);
    if (FfmpegLibrary::Loaded())
        if (const FfmpegLibrary* ff = FfmpegLibrary::Get()) RouteFfmpegLogs(*ff);
#endif
}

#ifndef __EMSCRIPTEN__
void RouteFfmpegLogs(const FfmpegLibrary& ff) {
    if (!g_routed) return;
    static std::once_flag once;
    std::call_once(once, [&] {
        g_ffmpeg = &ff;
        ff.av_log_set_callback(FromFfmpeg);
    });
}
#endif

}  // namespace engine
