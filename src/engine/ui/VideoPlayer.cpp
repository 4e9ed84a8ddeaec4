/*
 * Plays an MP4 into a sprite, decoding on a background thread and showing frames on the main one.
 * Prepare starts a Worker whose Run reads packets, decodes them, scales the pictures to RGBA and
 * queues them with Push, which blocks while the queue is full. Update advances clock_, takes the
 * frame that is due and wakes the worker to refill. Both sides share the Worker, whose queue and
 * status flags are guarded by its mutex. Close only signals the worker and lets go of it, without
 * waiting for the thread to finish.
 */
#include "engine/ui/VideoPlayer.h"

// The web page plays no videos: engine/web/VideoPlayerWeb.cpp stands in there.
#ifndef __EMSCRIPTEN__

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/OutsideWork.h"
#include "engine/core/Time.h"
#include "engine/render/FfmpegLibrary.h"

namespace engine {

namespace {
// Frames decoded ahead of the one shown: enough to ride out a slow frame, little memory.
constexpr size_t kQueuedFrames = 3;
// Limits the source's width and height, and also caps the side that frames may be scaled to.
constexpr int kMaxSourceSide = 4096;

std::string AvError(const FfmpegLibrary* ff, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

// Everything the decoding thread and the player share. Path, loop and maxSide are set before the
// thread starts and only read afterwards, so they need no lock.
struct VideoPlayer::Worker {
    struct Frame {
        double pts = 0;
        std::shared_ptr<const PixelImage> image;
    };

    std::string path;
    bool loop = true;
    int maxSide = 512;

    std::mutex mutex;
    // Push sleeps on this; it is signalled when Update takes a frame, on a seek and on Close.
    std::condition_variable wake;
    std::condition_variable verdict;  // first frame decoded, or failed
    std::deque<Frame> frames;
    bool firstFrame = false;
    bool failed = false;
    bool ended = false;
    bool seekToStart = false;
    std::string error;
    // Atomic because the interrupt callback and the decoding loop read it without holding the
    // mutex.
    std::atomic<bool> stop{false};
    // Until the first frame or a failure, the decoder's start is outside work the frame loop
    // paces for; playback after that is not.
    std::atomic<bool> starting{false};

    void BeginStart() {
        starting = true;
        OutsideWork::Begin();
    }
    void EndStart() {
        // Reached from the first Push, from Fail, from the end of Run and from Close on the main
        // thread; the exchange lets just one of them call End, so it matches the single Begin.
        if (starting.exchange(false)) OutsideWork::End();
    }

    // Must be called without the mutex held, since it locks it. A failure after the first frame
    // also counts: isPrepared turns false again.
    void Fail(std::string text) {
        EndStart();
        {
            std::lock_guard lock(mutex);
            failed = true;
            error = std::move(text);
        }
        verdict.notify_all();
    }

    // Blocks while enough frames wait; false when asked to stop.
    bool Push(Frame frame) {
        std::unique_lock lock(mutex);
        // A pending seek ends the wait as well; otherwise a worker facing a full queue would not
        // get back to Run's loop, where the seek is carried out.
        wake.wait(lock, [&] { return stop || seekToStart || frames.size() < kQueuedFrames; });
        if (stop) return false;
        if (seekToStart) return true;  // the frame belongs to the old position: dropped
        frames.push_back(std::move(frame));
        const bool first = !firstFrame;
        firstFrame = true;
        lock.unlock();
        if (first) {
            EndStart();
            verdict.notify_all();
        }
        return true;
    }

    void Run() {
        // Covers every return of Run, so an early exit cannot leave the frame loop pacing for a
        // start that is over.
        struct Started {
            Worker* w;
            ~Started() { w->EndStart(); }
        } started{this};
        std::string unavailable;
        const FfmpegLibrary* ff = FfmpegLibrary::Get(&unavailable);
        if (!ff) return Fail(unavailable);
        AVFormatContext* format = ff->avformat_alloc_context();
        if (!format) return Fail("out of memory");
        // Lets FFmpeg give up a blocking open or read once stop is set. It has to be in place
        // before the open, which is why the context is allocated by hand.
        format->interrupt_callback.callback = [](void* self) { return static_cast<Worker*>(self)->stop ? 1 : 0; };
        format->interrupt_callback.opaque = this;
        // MP4 only, and only from the disk: a file never makes us open another address or format.
        AVDictionary* options = nullptr;
        ff->av_dict_set(&options, "protocol_whitelist", "file", 0);
        const AVInputFormat* mp4 = ff->av_find_input_format("mp4");
        int rc = ff->avformat_open_input(&format, path.c_str(), mp4, &options);
        ff->av_dict_free(&options);
        if (rc < 0) return Fail(fmt::format("{} cannot be opened as MP4: {}", path, AvError(ff, rc)));
        // Releases everything on each later return; members not yet filled are null, which
        // FFmpeg's free functions accept. It comes after the open because a failed
        // avformat_open_input frees the context itself.
        struct Closer {
            const FfmpegLibrary* ff;
            AVFormatContext** f;
            AVCodecContext* c = nullptr;
            SwsContext* s = nullptr;
            AVPacket* p = nullptr;
            AVFrame* fr = nullptr;
            ~Closer() {
                ff->sws_freeContext(s);
                ff->av_frame_free(&fr);
                ff->av_packet_free(&p);
                ff->avcodec_free_context(&c);
                ff->avformat_close_input(f);
            }
        } closer{ff, &format};
        if ((rc = ff->avformat_find_stream_info(format, nullptr)) < 0)
            return Fail(fmt::format("{}: no stream information: {}", path, AvError(ff, rc)));
        const AVCodec* codec = nullptr;
        const int stream = ff->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream < 0 || !codec) return Fail(path + ": no video stream that can be decoded");
        const AVStream* st = format->streams[stream];
        const int srcW = st->codecpar->width, srcH = st->codecpar->height;
        if (srcW <= 0 || srcH <= 0 || srcW > kMaxSourceSide || srcH > kMaxSourceSide)
            return Fail(fmt::format("{}: video size {}x{} refused", path, srcW, srcH));
        AVCodecContext* ctx = closer.c = ff->avcodec_alloc_context3(codec);
        if (!ctx || ff->avcodec_parameters_to_context(ctx, st->codecpar) < 0) return Fail(path + ": decoder setup failed");
        ctx->thread_count = 1;
        if ((rc = ff->avcodec_open2(ctx, codec, nullptr)) < 0) return Fail(fmt::format("{}: {}", path, AvError(ff, rc)));
        // Shrinks but never enlarges: 2048x1024 with maxSide 512 gives scale 0.25 and 512x256. The
        // lower bound of 1 keeps very thin videos from rounding to nothing.
        const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(srcW, srcH));
        const int dstW = std::max(1, static_cast<int>(srcW * scale)), dstH = std::max(1, static_cast<int>(srcH * scale));
        AVPacket* packet = closer.p = ff->av_packet_alloc();
        AVFrame* frame = closer.fr = ff->av_frame_alloc();
        if (!packet || !frame) return Fail("out of memory");
        const double timeBase = av_q2d(st->time_base);
        // Seconds from one frame to the next, used where a timestamp is missing and at the loop
        // seam; 0.04 stands in when the stream gives no average rate.
        const double frameGap = st->avg_frame_rate.num > 0 ? 1.0 / av_q2d(st->avg_frame_rate) : 0.04;
        double loopOffset = 0, lastPts = -1;
        long long decoded = 0;

        auto restart = [&] {
            ff->av_seek_frame(format, stream, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time, AVSEEK_FLAG_BACKWARD);
            // The decoder still holds data from the old position, and after the end-of-file flush
            // it takes no more packets until its buffers are flushed.
            ff->avcodec_flush_buffers(ctx);
        };
        // Takes every frame the decoder has ready; false when asked to stop or failed.
        auto drain = [&]() -> bool {
            while (true) {
                rc = ff->avcodec_receive_frame(ctx, frame);
                // Neither is an error: EAGAIN means the decoder wants another packet, EOF that it
                // has been emptied.
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
                if (rc < 0) {
                    Fail(fmt::format("{}: {}", path, AvError(ff, rc)));
                    return false;
                }
                // The scaler and the output size were worked out from the first dimensions, so a
                // change midway ends playback with an error.
                if (frame->width != srcW || frame->height != srcH) {
                    Fail(path + ": the video changes size");
                    return false;
                }
                // Reuses the scaler while the pixel format stays the same and replaces it
                // otherwise; storing the result back keeps closer in charge of the current one.
                closer.s = ff->sws_getCachedContext(closer.s, srcW, srcH, static_cast<AVPixelFormat>(frame->format), dstW, dstH,
                                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!closer.s) {
                    Fail(path + ": cannot convert its pixels");
                    return false;
                }
                auto image = std::make_shared<PixelImage>();
                image->width = dstW;
                image->height = dstH;
                image->pixels.resize(static_cast<size_t>(dstW) * static_cast<size_t>(dstH));
                uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(image->pixels.data())};
                // RGBA takes four bytes a pixel, so a 512-wide row is 2048 bytes with no padding.
                const int dstStride[1] = {dstW * 4};
                ff->sws_scale(closer.s, frame->data, frame->linesize, 0, srcH, dst, dstStride);
                const int64_t ts = frame->best_effort_timestamp;
                double pts = ts == AV_NOPTS_VALUE ? lastPts + frameGap : ts * timeBase;
                // Counts stamped frames from the stream's start: start 2 s and stamp 2.5 s give
                // 0.5.
                if (st->start_time != AV_NOPTS_VALUE) pts -= st->start_time * timeBase;
                lastPts = pts;
                ff->av_frame_unref(frame);
                ++decoded;
                if (!Push({loopOffset + pts, std::move(image)})) return false;
            }
        };

        while (!stop) {
            {
                std::lock_guard lock(mutex);
                // The flag, the queue and the time offset are reset together under the lock, so
                // the next frames count from zero again, matching the clock_ that SeekToStart has
                // reset.
                if (seekToStart) {
                    seekToStart = false;
                    frames.clear();
                    loopOffset = 0;
                    lastPts = -1;
                    restart();
                }
            }
            rc = ff->av_read_frame(format, packet);
            if (rc == AVERROR_EOF) {
                ff->avcodec_send_packet(ctx, nullptr);  // flush what the decoder holds
                if (!drain()) return;
                // Without this a looping file that yields no frame would be read over and over
                // without end.
                if (decoded == 0) return Fail(path + ": no frame could be decoded");
                if (!loop) {
                    std::lock_guard lock(mutex);
                    ended = true;
                    return;
                }
                // Frame times keep rising across loops, as clock_ does: a last frame at 9.96 with
                // a gap of 0.04 puts the next pass's start at 10.
                loopOffset += lastPts + frameGap;
                lastPts = -1;
                restart();
                continue;
            }
            if (rc < 0) return Fail(fmt::format("{}: {}", path, AvError(ff, rc)));
            if (packet->stream_index == stream) {
                rc = ff->avcodec_send_packet(ctx, packet);
                ff->av_packet_unref(packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) return Fail(fmt::format("{}: {}", path, AvError(ff, rc)));
                // Emptying the decoder after each packet makes room for the next one.
                if (!drain()) return;
            } else {
                ff->av_packet_unref(packet);
            }
        }
    }
};

// One sprite serves the player for life; new frames replace its pixels, so images that show it
// need no new sprite per frame.
VideoPlayer::VideoPlayer() : sprite_(std::make_shared<Sprite>()) {}

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::Close() {
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        // Set under the mutex although it is atomic: otherwise Push could check it, miss the
        // wake-up and then sleep on.
        worker_->stop = true;
    }
    // Called here too because a worker stuck in a file read might not reach its own EndStart for
    // long.
    worker_->EndStart();
    worker_->wake.notify_all();
    // The worker owns itself and ends on its own: a file that blocks (a slow disk, a pipe) never
    // holds up the frame.
    worker_.reset();
}

void VideoPlayer::Prepare() {
    Close();
    error_.clear();
    errorReported_ = false;
    verdictAwaited_ = false;
    clock_ = 0;
    auto w = std::make_shared<Worker>();
    w->path = url;
    w->loop = isLooping;
    w->maxSide = std::clamp(maxSide, 16, kMaxSourceSide);
    // The first video of the run opens FFmpeg's libraries here, on the main thread (a few tens
    // of milliseconds, once): a worker that is still loading them when the program ends would
    // leave their start-up half done.
    FfmpegLibrary::Get();
    // Has to precede the thread: a quick failure could otherwise run EndStart before Begin and
    // leave the outside work open.
    w->BeginStart();
    // The lambda's own shared_ptr keeps the Worker alive after Close drops worker_, which is what
    // makes detaching possible.
    std::thread([w] { w->Run(); }).detach();
    worker_ = std::move(w);
}

// With a stepped clock the first call after Prepare blocks until a frame, a failure or the time
// limit; later calls just look. The wait releases the mutex, so the worker can deliver meanwhile.
// hasFirstFrame gives the same answer without waiting.
bool VideoPlayer::isPrepared() {
    if (!worker_) return false;
    std::unique_lock lock(worker_->mutex);
    if (Clock::stepped() && !verdictAwaited_) {
        verdictAwaited_ = true;
        Worker& w = *worker_;
        w.verdict.wait_for(lock, std::chrono::duration<double>(steppedVerdictSeconds), [&w] { return w.firstFrame || w.failed; });
    }
    return worker_->firstFrame && !worker_->failed;
}

bool VideoPlayer::hasFirstFrame() const {
    if (!worker_) return false;
    std::lock_guard lock(worker_->mutex);
    return worker_->firstFrame && !worker_->failed;
}

// Prefers the copy Update has taken, which outlives the worker; before that it reads the worker's
// own text, so a failure is visible ahead of the next Update.
std::string VideoPlayer::error() const {
    if (!error_.empty() || !worker_) return error_;
    std::lock_guard lock(worker_->mutex);
    return worker_->failed ? worker_->error : std::string();
}

void VideoPlayer::Play() {
    if (!worker_) Prepare();
    playing_ = true;
}

// The worker stays: it fills the queue and then sleeps in Push, and Play carries on from the same
// clock_.
void VideoPlayer::Pause() { playing_ = false; }

// Drops the worker as well, so the next Play goes through Prepare and opens the file afresh.
void VideoPlayer::Stop() {
    playing_ = false;
    Close();
}

void VideoPlayer::SeekToStart() {
    clock_ = 0;
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        // Already at the start with nothing shown yet: keep the frames decoded so far.
        if (framesShown_ == 0) return;
        // Flag and queue change under one lock, so no frame of the old position can slip in
        // between; Push drops those still on their way.
        worker_->seekToStart = true;
        worker_->frames.clear();
    }
    worker_->wake.notify_all();
}

// Picks a frame or an error under the lock and acts on it after release, so the callback may call
// Stop or Prepare, which lock the mutex themselves.
void VideoPlayer::Update() {
    if (!worker_) return;
    std::shared_ptr<const PixelImage> due;
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->failed) {
            if (error_.empty()) error_ = worker_->error;
        } else if (playing_) {
            // The newest frame whose time has come; the ones it passed are dropped. The first frame
            // shows at once.
            auto& frames = worker_->frames;
            // With clock_ at 0.10 and frames at 0.04, 0.08 and 0.12 queued, 0.08 is shown, 0.04 is
            // dropped and 0.12 waits.
            while (!frames.empty() && frames.front().pts <= clock_) {
                due = std::move(frames.front().image);
                frames.pop_front();
            }
            if (!due && framesShown_ == 0 && !frames.empty()) {
                // Playback is timed from the first frame, so a late or non-zero start does not
                // make the following frames rush or lag.
                clock_ = frames.front().pts;
                due = std::move(frames.front().image);
                frames.pop_front();
            }
        }
    }
    if (!error_.empty()) {
        playing_ = false;
        if (!errorReported_) {
            errorReported_ = true;
            if (errorReceived) errorReceived(error_);
        }
        // Leaves at once, since the callback may have closed or replaced worker_.
        return;
    }
    if (!playing_) return;
    // Unscaled time keeps the video running while game time is slowed or paused. It advances after
    // the pick, so this step counts towards the next Update.
    clock_ += Time::unscaledDeltaTime();
    if (due) {
        // Taking a frame made room in the queue, and Push may be asleep waiting for it.
        worker_->wake.notify_all();
        sprite_->SetPixels(std::move(due));
        ++framesShown_;
        // Assigned with each frame, so a targetImage set or changed during playback is picked up;
        // an empty one is skipped.
        if (auto* image = targetImage.get()) image->sprite = sprite_;
    }
}

void VideoPlayer::OnDestroy() { Close(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
