// The web page has no FFmpeg (nor its headers): nothing of this is built there.
#ifndef __EMSCRIPTEN__
#include "engine/render/FfmpegLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine {

namespace {
std::atomic<bool> g_loaded{false};
std::atomic<FfmpegLibrary::OpenHook> g_openHook{nullptr};

// The library names of the major versions the headers describe, so a program never calls into
// a library whose structures differ from the ones it was built with.
std::string Soname(const char* base, int major) { return std::string("lib") + base + ".so." + std::to_string(major); }
}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
    static std::once_flag once;
    static FfmpegLibrary library;
    static const FfmpegLibrary* result = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        void* handles[4] = {};
        const std::string names[4] = {Soname("avutil", LIBAVUTIL_VERSION_MAJOR), Soname("swscale", LIBSWSCALE_VERSION_MAJOR),
                                      Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                      Soname("avformat", LIBAVFORMAT_VERSION_MAJOR)};
        for (int i = 0; i < 4; ++i) {
            handles[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handles[i]) {
                const char* why = dlerror();
                failure = "video decoding unavailable: " + (why ? std::string(why) : names[i]);
                return;
            }
        }
        auto find = [&](const char* name) -> void* {
            for (void* h : handles)
                if (void* f = dlsym(h, name)) return f;
            return nullptr;
        };
        FfmpegLibrary l;
#define ROOST_FFMPEG_FIND(name)                                                  \
    l.name = reinterpret_cast<decltype(&::name)>(find(#name));                   \
    if (!l.name) {                                                               \
        failure = std::string("video decoding unavailable: no ") + #name;        \
        return;                                                                  \
    }
        ROOST_FFMPEG_FUNCTIONS(ROOST_FFMPEG_FIND)
#undef ROOST_FFMPEG_FIND
        // The handles stay open for the rest of the run.
        library = l;
        result = &library;
        g_loaded = true;
    });
    if (!result && error) *error = failure;
    if (result)
        if (OpenHook hook = g_openHook.load()) hook(*result);
    return result;
}

bool FfmpegLibrary::Loaded() { return g_loaded; }

void FfmpegLibrary::SetOpenHook(OpenHook hook) { g_openHook = hook; }

}  // namespace engine

#endif  // __EMSCRIPTEN__
