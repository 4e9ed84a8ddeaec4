#pragma once
// FFmpeg's decoding libraries, opened when the first video plays instead of at start: a run
// that shows no video never maps them (they and what they pull in are dozens of libraries).
// The functions the video player calls are looked up once, by name.
extern "C" {
#include <libavutil/log.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace engine {

#define ROOST_FFMPEG_FUNCTIONS(X)                                                                              \
    X(av_strerror) X(av_dict_set) X(av_dict_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref)         \
    X(avformat_alloc_context) X(av_find_input_format) X(avformat_open_input) X(avformat_close_input)           \
    X(avformat_find_stream_info) X(av_find_best_stream) X(av_read_frame) X(av_seek_frame)                      \
    X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2)        \
    X(avcodec_flush_buffers) X(avcodec_send_packet) X(avcodec_receive_frame) X(av_packet_alloc)                \
    X(av_packet_free) X(av_packet_unref) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)             \
    X(av_log) X(av_log_set_callback) X(av_log_format_line2)

struct FfmpegLibrary {
#define ROOST_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    ROOST_FFMPEG_FUNCTIONS(ROOST_FFMPEG_POINTER)
#undef ROOST_FFMPEG_POINTER

    /// The libraries, opened on the first call (from any thread); null when they cannot be
    /// opened, with the reason in `error`.
    static const FfmpegLibrary* Get(std::string* error = nullptr);
    /// Whether the libraries have been opened in this process.
    static bool Loaded();
    /// Called with the libraries by every Get that finds them open, from the one that opens
    /// them on (the engine log's hook for FFmpeg's messages installs itself here).
    using OpenHook = void (*)(const FfmpegLibrary& library);
    static void SetOpenHook(OpenHook hook);
};

}  // namespace engine
