// Writes the promotion media the development server ships: small pictures (PNG and JPEG) and a
// short looping MP4 encoded with FFmpeg's MPEG-4 encoder, a few KB each.
//   make-media DIR
#include <SDL.h>
#include <SDL_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pictures and video are computed from formulas, so no source art is needed. Tile fills an RGB
// buffer and SavePicture wraps it in a surface to write it, while SaveVideo paints frames directly
// in YUV and passes them through the encoder to the MP4 writer. Main makes the folder, then the
// four pictures, then the video, and stops with 1 at the first failure, leaving earlier files in
// place.
struct Rgb {
    int r, g, b;
};

// A tile: a soft two-colour gradient with a round badge, in the game's bright style.
std::vector<std::uint8_t> Tile(int size, Rgb top, Rgb bottom, Rgb badge, double badgeX, double badgeY) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Runs from exactly 0 in the top row to 1 in the bottom row, so size must be at least
            // 2.
            const double t = static_cast<double>(y) / (size - 1);
            Rgb c{static_cast<int>(top.r + (bottom.r - top.r) * t), static_cast<int>(top.g + (bottom.g - top.g) * t),
                  static_cast<int>(top.b + (bottom.b - top.b) * t)};
            // The badge's centre is given as a fraction of the size, so the layout holds at any
            // resolution.
            const double dx = x - badgeX * size, dy = y - badgeY * size;
            const double d = std::sqrt(dx * dx + dy * dy);
            // At 256 pixels the badge has a radius of about 66.6, and the white ring reaches out
            // to about 74.2.
            if (d < size * 0.26) c = badge;
            else if (d < size * 0.29) c = {255, 255, 255};
            std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 3];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
        }
    return px;
}

bool SavePicture(const std::string& path, std::vector<std::uint8_t>& px, int size, bool jpeg) {
    // The surface borrows px without copying it, so the buffer must outlive it, and freeing the
    // surface leaves the buffer alone. The pitch of size * 3 matches Tile's unpadded rows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), size, size, 24, size * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const bool ok = (jpeg ? IMG_SaveJPG(s, path.c_str(), 80) : IMG_SavePNG(s, path.c_str())) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool SaveVideo(const std::string& path) {
    constexpr int kSize = 96, kFps = 12, kFrames = 24;  // two seconds
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* st = codec ? avformat_new_stream(out, nullptr) : nullptr;
    AVCodecContext* enc = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!st || !enc) return false;
    enc->width = kSize;
    enc->height = kSize;
    // One tick is one frame, so the frame number can serve as its timestamp.
    enc->time_base = {1, kFps};
    enc->framerate = {kFps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    // The whole clip may form a single group of pictures, which saves bytes on key frames.
    enc->gop_size = kFrames;
    enc->bit_rate = 16000;
    // MP4 keeps the codec's headers in the container rather than in the stream. The flag has to be
    // set before the encoder is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return false;
    // Copied after opening, because opening fills in the extra data the container needs.
    avcodec_parameters_from_context(st->codecpar, enc);
    st->time_base = enc->time_base;
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    // Writing the header may replace the stream's time base, which is why packets are rescaled
    // when they are written.
    if (avformat_write_header(out, nullptr) < 0) return false;
    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = kSize;
    frame->height = kSize;
    // Format, width and height must be set before this call, which sizes the planes from them.
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        // One frame may yield no packet or several, so this reads until the encoder wants more
        // input or has ended.
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, st->time_base);
            packet->stream_index = st->index;
            // Takes over the packet's data and leaves the packet blank, ready for the next
            // receive.
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; i < kFrames; ++i) {
        // The encoder may still hold the last frame's buffer, so this makes a private copy if
        // needed before the pixels are overwritten.
        av_frame_make_writable(frame);
        // A ball circling over a blue-to-green backdrop: a full turn per loop, so the loop is seamless.
        const double a = 2 * M_PI * i / kFrames;
        // The centre starts at (74.88, 48). Frame 24 would repeat frame 0, so the loop stops at
        // 23.
        const double bx = kSize / 2.0 + std::cos(a) * kSize * 0.28, by = kSize / 2.0 + std::sin(a) * kSize * 0.28;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The squared radius is 9216 * 0.02 = 184.3, so the ball is about 13.6 pixels in
                // radius and stays inside the frame.
                const bool ball = (x - bx) * (x - bx) + (y - by) * (y - by) < kSize * kSize * 0.02;
                // Rows are stepped by linesize, which may exceed the width. Brightness runs from
                // 90 to 185 down the backdrop, and the ball stands out at 225.
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(ball ? 225 : 90 + y);
            }
        // In YUV420P the colour planes have half the width and height, 48 x 48 here. The ball has
        // no colour of its own and differs only in brightness.
        for (int y = 0; y < kSize / 2; ++y)
            for (int x = 0; x < kSize / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(150 - y);
                frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(100 + x);
            }
        frame->pts = i;
        avcodec_send_frame(enc, frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended, so that the drain after it gets any
    // packets still held back. Both must come before the trailer.
    avcodec_send_frame(enc, nullptr);
    drain();
    // The trailer completes the MP4's index, so the file has to stay open until it is written.
    av_write_trailer(out);
    avio_closep(&out->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avformat_free_context(out);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // With exactly one argument only --help gets here, hence 0. Any other count returns 2.
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: make-media DIR\nwrites promo-a.png, promo-b.jpg, promo-c.png, promo-e.jpg, promo-d.mp4\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    constexpr int kSize = 256;
    struct Picture {
        const char* name;
        Rgb top, bottom, badge;
        double x, y;
        bool jpeg;
    } pictures[] = {
        {"promo-a.png", {255, 214, 102}, {255, 138, 76}, {74, 168, 255}, 0.5, 0.5, false},
        {"promo-b.jpg", {120, 220, 140}, {40, 150, 110}, {255, 93, 115}, 0.42, 0.55, true},
        {"promo-c.png", {190, 150, 255}, {110, 80, 200}, {255, 201, 60}, 0.58, 0.45, false},
        {"promo-e.jpg", {120, 200, 255}, {50, 110, 220}, {255, 255, 255}, 0.5, 0.6, true},
    };
    for (auto& p : pictures) {
        auto px = Tile(kSize, p.top, p.bottom, p.badge, p.x, p.y);
        if (!SavePicture((dir / p.name).string(), px, kSize, p.jpeg)) {
            std::fprintf(stderr, "make-media: cannot write %s\n", p.name);
            return 1;
        }
    }
    if (!SaveVideo((dir / "promo-d.mp4").string())) {
        std::fprintf(stderr, "make-media: cannot write promo-d.mp4\n");
        return 1;
    }
    return 0;
}
