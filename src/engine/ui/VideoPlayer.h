#pragma once
// Plays a video file into a UI image, silent. Decoding runs on a worker thread of its own (FFmpeg
// behind it, MP4 files only, read from disk only); the worker hands finished frames over and
// Update, on the main thread, puts the frame that is due on the image. Playback follows the
// engine's real-time clock. Prepare() opens the file in the background: isPrepared() turns true
// once the first frame is decoded, error() is set when the file cannot be decoded. On a stepped
// clock (headless runs, tests) time says nothing about how long decoding really takes, so the
// first isPrepared() after Prepare() waits for the worker's verdict, up to
// steppedVerdictSeconds of wall time.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// The file to play (a path on disk).
    std::string url;
    bool isLooping = true;
    /// Frames are scaled down to fit this many pixels on their longer side.
    int maxSide = 512;
    /// Where frames are shown; the image's sprite is replaced by the player's own.
    Ref<ui::Image> targetImage;
    /// Stepped clock only: the longest the first isPrepared() waits for the worker.
    double steppedVerdictSeconds = 1;
    /// Run once when the file turns out not to be playable, with the reason.
    std::function<void(const std::string&)> errorReceived;

    /// Starts opening `url` in the background (again, from the start, if it was open).
    void Prepare();
    bool isPrepared();
    /// The first frame is decoded (never waits, whatever the clock).
    bool hasFirstFrame() const;
    /// The reason the file cannot be played; empty while it can.
    std::string error() const;
    /// Plays from the current frame (preparing first if needed).
    void Play();
    void Pause();
    /// Stops and closes the file.
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Back to the first frame.
    void SeekToStart();
    /// Frames shown so far (for tests and benchmarks).
    long long framesShown() const { return framesShown_; }
    /// The sprite the frames go into.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }

    void Update() override;
    void OnDestroy() override;

    struct Worker;

private:
    void Close();
    std::shared_ptr<Worker> worker_;
    std::shared_ptr<Sprite> sprite_;
    std::string error_;
    bool playing_ = false;
    bool errorReported_ = false;
    bool verdictAwaited_ = false;
    double clock_ = 0;  // seconds of video played
    long long framesShown_ = 0;
};

}  // namespace engine
