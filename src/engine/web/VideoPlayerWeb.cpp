// The web page has no video decoder (the desktop's is FFmpeg): every video reports that it
// cannot be played, once, and the promotion strip falls back as it does for a broken file.
#include "engine/ui/VideoPlayer.h"

#include "engine/core/Log.h"

namespace engine {

struct VideoPlayer::Worker {};

namespace {
constexpr const char* kNoVideo = "videos are not played in the web page";
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
    error_ = kNoVideo;
    errorReported_ = false;
}

bool VideoPlayer::isPrepared() {
    if (!error_.empty() && !errorReported_) {
        errorReported_ = true;
        Log::Info("Video " + url + " not played: " + error_);
        if (errorReceived) errorReceived(error_);
    }
    return false;
}

bool VideoPlayer::hasFirstFrame() const { return false; }

std::string VideoPlayer::error() const { return error_; }

void VideoPlayer::Play() {
    if (error_.empty()) Prepare();
    playing_ = false;
}

void VideoPlayer::Pause() { playing_ = false; }
void VideoPlayer::Stop() { playing_ = false; }
void VideoPlayer::SeekToStart() {}
void VideoPlayer::Close() {}

void VideoPlayer::Update() { (void)isPrepared(); }

void VideoPlayer::OnDestroy() {}

}  // namespace engine
