// The libraries' own messages reach the engine log with their level: FFmpeg's, gathered from
// the pieces it sends into whole lines (also from a decoder's thread), and SDL's; their debug
// chatter stays out. FFmpeg's libraries are opened when a video first plays, after the hooks
// were asked for: its messages are routed from then on.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/render/FfmpegLibrary.h"
#include "engine/render/LibraryLog.h"

namespace {

using engine::LogLevel;

TEST(LibraryLogTest, FfmpegAndSdlMessagesArriveWithTheirLevel) {
    engine::RouteLibraryLogs();
    engine::RouteLibraryLogs();  // a second call changes nothing
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);

    const engine::FfmpegLibrary* ff = engine::FfmpegLibrary::Get();
    ASSERT_NE(ff, nullptr);
    ff->av_log(nullptr, AV_LOG_ERROR, "moov atom %s", "not found");
    ff->av_log(nullptr, AV_LOG_ERROR, " in %s\n", "clip.mp4");
    ff->av_log(nullptr, AV_LOG_WARNING, "a warning\n");
    ff->av_log(nullptr, AV_LOG_INFO, "some info\n");
    ff->av_log(nullptr, AV_LOG_DEBUG, "decoder chatter\n");
    std::thread([ff] { ff->av_log(nullptr, AV_LOG_WARNING, "from a worker\n"); }).join();
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sdl broke %d", 7);
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sdl warns");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "sdl says");
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "sdl chatter");
    engine::Log::SetConsoleEnabled(true);

    const struct {
        LogLevel level;
        const char* text;
    } expected[] = {
        {LogLevel::Error, "FFmpeg: moov atom not found in clip.mp4"},
        {LogLevel::Warning, "FFmpeg: a warning"},
        {LogLevel::Info, "FFmpeg: some info"},
        {LogLevel::Warning, "FFmpeg: from a worker"},
        {LogLevel::Error, "SDL: sdl broke 7"},
        {LogLevel::Warning, "SDL: sdl warns"},
        {LogLevel::Info, "SDL: sdl says"},
    };
    for (const auto& e : expected) EXPECT_EQ(log->Count(e.level, e.text), 1) << e.text;
    EXPECT_EQ(log->CountContaining("chatter"), 0);
    EXPECT_EQ(log->entries().size(), std::size(expected));
}

}  // namespace
