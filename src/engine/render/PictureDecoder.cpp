#include "engine/render/PictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <fmt/format.h>

#include "engine/render/PictureHeader.h"

namespace engine {

namespace {

// Pixels of the file's picture a slice handles at most: about a millisecond of work here, so a
// frame that runs slices (no threads) can stop close to its budget.
constexpr long long kSlicePixels = 1 << 17;
// Rows of blocks (8 or 16 pixels high, the picture's width) a progressive slice absorbs.
constexpr int kSliceInputRows = 4;
// What libjpeg may allocate for one picture. A baseline picture needs a few rows; a progressive
// one keeps every coefficient until its last scan (two bytes a sample: 48 MB for 4096 x 4096 in
// colour), so one larger than about 2800 x 2800 in colour is refused rather than held.
constexpr long kJpegMemory = 16L << 20;

// Averages blocks of f x f pixels into one (colour weighted by alpha, so transparent pixels lend
// no colour to their neighbours). Rows arrive in order (one output row of sums held), or in any
// order (interlaced PNGs: sums for the whole output held, which is small once reduced).
class Reducer {
public:
    Reducer(int inW, int inH, int f, bool anyOrder) : inW_(inW), inH_(inH), f_(f), anyOrder_(anyOrder && f > 1) {
        out_ = std::make_shared<PixelImage>();
        out_->width = (inW + f - 1) / f;
        out_->height = (inH + f - 1) / f;
        out_->pixels.resize(static_cast<size_t>(out_->width) * static_cast<size_t>(out_->height));
        if (f_ > 1) sums_.assign(static_cast<size_t>(out_->width) * 4 * (anyOrder_ ? out_->height : 1), 0);
    }

    // `count` RGBA pixels of input row y, pixel i at column x0 + i * xStep.
    void Add(int y, int x0, int xStep, const unsigned char* rgba, int count) {
        if (f_ == 1) {
            Rgba* row = &out_->pixels[static_cast<size_t>(y) * static_cast<size_t>(out_->width)];
            for (int i = 0; i < count; ++i, rgba += 4) row[x0 + i * xStep] = {rgba[0], rgba[1], rgba[2], rgba[3]};
            return;
        }
        const int outY = y / f_;
        if (!anyOrder_ && outY != rowY_) {
            if (rowY_ >= 0) FlushRow(rowY_, 0);
            rowY_ = outY;
        }
        std::uint64_t* sums = &sums_[static_cast<size_t>(anyOrder_ ? outY : 0) * static_cast<size_t>(out_->width) * 4];
        for (int i = 0; i < count; ++i, rgba += 4) {
            std::uint64_t* s = sums + static_cast<size_t>((x0 + i * xStep) / f_) * 4;
            const unsigned a = rgba[3];
            s[0] += rgba[0] * a;
            s[1] += rgba[1] * a;
            s[2] += rgba[2] * a;
            s[3] += a;
        }
    }

    std::shared_ptr<PixelImage> Finish() {
        if (f_ > 1) {
            if (anyOrder_)
                for (int y = 0; y < out_->height; ++y) FlushRow(y, y);
            else if (rowY_ >= 0)
                FlushRow(rowY_, 0);
        }
        return std::move(out_);
    }

private:
    void FlushRow(int outY, int sumsRow) {
        std::uint64_t* sums = &sums_[static_cast<size_t>(sumsRow) * static_cast<size_t>(out_->width) * 4];
        const int bh = std::min(f_, inH_ - outY * f_);
        Rgba* row = &out_->pixels[static_cast<size_t>(outY) * static_cast<size_t>(out_->width)];
        for (int x = 0; x < out_->width; ++x) {
            std::uint64_t* s = sums + static_cast<size_t>(x) * 4;
            const std::uint64_t n = static_cast<std::uint64_t>(std::min(f_, inW_ - x * f_)) * static_cast<std::uint64_t>(bh);
            Rgba& p = row[x];
            p.a = static_cast<std::uint8_t>((s[3] + n / 2) / n);
            if (s[3]) {
                p.r = static_cast<std::uint8_t>((s[0] + s[3] / 2) / s[3]);
                p.g = static_cast<std::uint8_t>((s[1] + s[3] / 2) / s[3]);
                p.b = static_cast<std::uint8_t>((s[2] + s[3] / 2) / s[3]);
            }
            if (!anyOrder_) s[0] = s[1] = s[2] = s[3] = 0;
        }
    }

    int inW_, inH_, f_;
    bool anyOrder_;
    int rowY_ = -1;
    std::vector<std::uint64_t> sums_;
    std::shared_ptr<PixelImage> out_;
};

// libjpeg reports errors by calling back; we jump out of the library with its message.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
    // A file that ends early would be filled with grey and pass as decoded: it is broken.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegFail(cinfo);
}

struct PngError {
    std::jmp_buf jump;
    char message[200] = {};
    const std::string* path = nullptr;
    std::vector<std::string>* warnings = nullptr;
};

[[noreturn]] void PngFail(png_structp png, png_const_charp text) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(e->message, sizeof e->message, "%s", text ? text : "error");
    std::longjmp(e->jump, 1);
}
// Kept for the log (a damaged ancillary chunk, a wrong colour profile): the picture still decodes.
void PngWarning(png_structp png, png_const_charp text) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    if (e->warnings && e->warnings->size() < 16)
        e->warnings->push_back(fmt::format("libpng: {}: {}", e->path ? *e->path : std::string(), text ? text : ""));
}

// The processor time of the calling thread: the decoder's own work, which a busy machine or a
// thread waiting its turn does not lengthen (and not a rule of the game's, so not its clock).
double WorkSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct PictureDecoder::Impl {
    enum class Stage { Start, JpegScans, JpegHeader, JpegInput, JpegRows, PngHeader, PngRows, Done };

    Options options;
    std::string path;
    std::FILE* file = nullptr;
    PictureHeader info{};
    Stage stage = Stage::Start;
    std::string error;
    int reduction = 1;
    double seconds = 0;
    std::unique_ptr<Reducer> reducer;
    std::shared_ptr<PixelImage> image;
    std::vector<unsigned char> row;

    // JPEG
    jpeg_decompress_struct jpeg{};
    JpegError jpegError{};
    bool jpegMade = false;
    bool buffered = false;
    int extraReduction = 1;

    // PNG
    png_structp png = nullptr;
    png_infop pngInfo = nullptr;
    PngError pngError;
    std::vector<std::string> warnings;
    int pass = 0, passRow = 0;
    bool interlaced = false;

    ~Impl() { Release(); }

    // Frees the libraries' state (a progressive picture's coefficients are tens of megabytes)
    // and the file, in the slice that finished: on the worker's thread, not wherever the
    // decoder is dropped.
    void Release() {
        if (jpegMade) jpeg_destroy_decompress(&jpeg);
        jpegMade = false;
        if (png) png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
        png = nullptr;
        pngInfo = nullptr;
        if (file) std::fclose(file);
        file = nullptr;
        reducer.reset();
        std::vector<unsigned char>().swap(row);
        std::vector<unsigned char>().swap(walkBuffer);
    }

    void Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        stage = Stage::Done;
        image.reset();
    }

    bool Open() {
        // Never through a link, never anything but a plain file (a pipe would wait for ever).
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return Fail(fmt::format("{} cannot be opened: {}", path, std::strerror(errno))), false;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Fail(path + " is not a regular file"), false;
        }
        file = fdopen(fd, "rb");
        if (!file) {
            ::close(fd);
            return Fail(path + " cannot be read"), false;
        }
        std::string head(65536, '\0');
        head.resize(std::fread(head.data(), 1, head.size(), file));
        const auto probed = PictureHeader::Probe(head);
        if (!probed) return Fail(path + " is neither a PNG nor a JPEG picture"), false;
        info = *probed;
        if (info.width > options.maxSide || info.height > options.maxSide)
            return Fail(fmt::format("{} is {}x{}, larger than {}x{}", path, info.width, info.height, options.maxSide,
                                    options.maxSide)),
                   false;
        reduction = PictureDecoder::ReductionFor(info.width, info.height, options.fitWidth, options.fitHeight);
        std::rewind(file);
        stage = info.format == PictureHeader::Format::Jpeg ? Stage::JpegScans : Stage::PngHeader;
        return true;
    }

    // Counts the scans by walking the markers, before libjpeg sees the file: a progressive
    // picture repeating one tiny scan thousands of times is refused without decoding any. A
    // slice reads up to a megabyte; the walk goes on from where it stopped.
    enum class Walk { Soi0, Soi1, Seek, Marker, Length0, Length1, Skip, Entropy, EntropyFF };
    Walk walk = Walk::Soi0;
    int walkMarker = 0, lengthHigh = 0, scans = 0;
    long skipLeft = 0;
    std::vector<unsigned char> walkBuffer;

    void EndWalk() {
        std::rewind(file);
        stage = Stage::JpegHeader;
    }
    // A marker byte after 0xFF; false when the walk is over (the end, or refused).
    bool OnMarker(int m) {
        walkMarker = m;
        if (m == 0xD9) return EndWalk(), false;
        walk = (m >= 0xD0 && m <= 0xD7) || m == 0x01 ? Walk::Seek : Walk::Length0;
        return true;
    }
    void CountScans() {
        walkBuffer.resize(1 << 16);
        for (int chunk = 0; chunk < 16; ++chunk) {
            const size_t have = std::fread(walkBuffer.data(), 1, walkBuffer.size(), file);
            if (have == 0) return EndWalk();  // the end of the file: libjpeg says what is missing
            for (size_t at = 0; at < have; ++at) {
                const int b = walkBuffer[at];
                switch (walk) {
                    case Walk::Soi0:
                        if (b != 0xFF) return Fail(path + " is not a JPEG picture");
                        walk = Walk::Soi1;
                        break;
                    case Walk::Soi1:
                        if (b != 0xD8) return Fail(path + " is not a JPEG picture");
                        walk = Walk::Seek;
                        break;
                    case Walk::Seek:  // bytes outside a segment are skipped
                        if (b == 0xFF) walk = Walk::Marker;
                        break;
                    case Walk::Marker:
                        if (b != 0xFF && !OnMarker(b)) return;
                        break;
                    case Walk::Length0:
                        lengthHigh = b;
                        walk = Walk::Length1;
                        break;
                    case Walk::Length1: {
                        const long length = (lengthHigh << 8) | b;
                        if (length < 2) return Fail(path + " has a broken JPEG segment");
                        if (walkMarker == 0xDA && ++scans > options.maxScans)
                            return Fail(fmt::format("{} has more than {} scans", path, options.maxScans));
                        skipLeft = length - 2;
                        walk = Walk::Skip;
                        if (skipLeft == 0) walk = walkMarker == 0xDA ? Walk::Entropy : Walk::Seek;
                        break;
                    }
                    case Walk::Skip: {
                        const long inBuffer = static_cast<long>(have - at);
                        if (skipLeft > inBuffer) {
                            // Past this buffer: the file position moves on without reading.
                            if (std::fseek(file, skipLeft - inBuffer, SEEK_CUR) != 0) return EndWalk();
                            skipLeft = 0;
                            at = have;
                        } else {
                            at += static_cast<size_t>(skipLeft) - 1;
                            skipLeft = 0;
                        }
                        walk = walkMarker == 0xDA ? Walk::Entropy : Walk::Seek;
                        break;
                    }
                    case Walk::Entropy: {
                        // The entropy-coded data runs to a marker that is no stuffed byte or restart.
                        const void* ff = std::memchr(&walkBuffer[at], 0xFF, have - at);
                        if (!ff) {
                            at = have - 1;
                            break;
                        }
                        at = static_cast<size_t>(static_cast<const unsigned char*>(ff) - walkBuffer.data());
                        walk = Walk::EntropyFF;
                        break;
                    }
                    case Walk::EntropyFF:
                        if (b == 0xFF) break;
                        if (b == 0x00 || (b >= 0xD0 && b <= 0xD7)) walk = Walk::Entropy;
                        else if (!OnMarker(b)) return;
                        break;
                }
                if (stage != Stage::JpegScans) return;
            }
        }
    }

    // The libjpeg stages; a longjmp lands in the setjmp of this function, so it keeps no object
    // with a destructor of its own.
    void StepJpeg() {
        if (setjmp(jpegError.jump)) {
            if (jpegError.mgr.msg_code == JERR_NO_BACKING_STORE || jpegError.mgr.msg_code == JERR_OUT_OF_MEMORY)
                Fail(fmt::format("{} needs more than {} MB to decode", path, kJpegMemory >> 20));
            else
                Fail(fmt::format("{} could not be decoded ({})", path, jpegError.message));
            return;
        }
        if (stage == Stage::JpegHeader) {
            jpeg.err = jpeg_std_error(&jpegError.mgr);
            jpegError.mgr.error_exit = JpegFail;
            jpegError.mgr.emit_message = JpegMessage;
            jpeg_create_decompress(&jpeg);
            jpegMade = true;
            jpeg.mem->max_memory_to_use = kJpegMemory;
            jpeg_stdio_src(&jpeg, file);
            jpeg_read_header(&jpeg, TRUE);
            if (static_cast<int>(jpeg.image_width) != info.width || static_cast<int>(jpeg.image_height) != info.height)
                return Fail(path + " does not match its own header");
            if (jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK)
                return Fail(path + " is a CMYK picture");
            jpeg.out_color_space = JCS_EXT_RGBA;
            const int libraryStep = std::min(reduction, 8);
            jpeg.scale_num = 1;
            jpeg.scale_denom = static_cast<unsigned>(libraryStep);
            extraReduction = reduction / libraryStep;
            // Pictures of several scans are gathered scan by scan, a slice at a time.
            buffered = jpeg.progressive_mode || jpeg.comps_in_scan < jpeg.num_components;
            jpeg.buffered_image = buffered ? TRUE : FALSE;
            jpeg_start_decompress(&jpeg);
            if (jpeg.output_components != 4) return Fail(path + ": unexpected JPEG output");
            reducer = std::make_unique<Reducer>(static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height),
                                                extraReduction, false);
            row.resize(static_cast<size_t>(jpeg.output_width) * 4 *
                       static_cast<size_t>(std::max(1, jpeg.rec_outbuf_height)));
            stage = buffered ? Stage::JpegInput : Stage::JpegRows;
            return;
        }
        if (stage == Stage::JpegInput) {
            for (int i = 0; i < kSliceInputRows; ++i) {
                const int r = jpeg_consume_input(&jpeg);
                if (r == JPEG_REACHED_EOI) {
                    jpeg_start_output(&jpeg, jpeg.input_scan_number);
                    stage = Stage::JpegRows;
                    return;
                }
                if (r == JPEG_SUSPENDED) return Fail(path + " ends early");
            }
            return;
        }
        if (stage == Stage::JpegRows) {
            const long long width = std::max<long long>(1, jpeg.output_width);
            // An output row stands for scale x scale rows of the file's picture.
            const long long scale = static_cast<long long>(jpeg.scale_denom);
            long long budget = kSlicePixels;
            while (jpeg.output_scanline < jpeg.output_height && budget > 0) {
                JSAMPROW rows[16];
                const int n = std::min(16, std::max(1, jpeg.rec_outbuf_height));
                for (int k = 0; k < n; ++k) rows[k] = row.data() + static_cast<size_t>(k) * static_cast<size_t>(width) * 4;
                const int first = static_cast<int>(jpeg.output_scanline);
                const int got = static_cast<int>(jpeg_read_scanlines(&jpeg, rows, static_cast<JDIMENSION>(n)));
                for (int k = 0; k < got; ++k) reducer->Add(first + k, 0, 1, rows[k], static_cast<int>(width));
                budget -= width * scale * scale * std::max(1, got);
                if (got == 0) return Fail(path + " ends early");
            }
            if (jpeg.output_scanline >= jpeg.output_height) {
                image = reducer->Finish();
                stage = Stage::Done;
            }
        }
    }

    void StepPng() {
        if (setjmp(pngError.jump)) {
            Fail(fmt::format("{} could not be decoded ({})", path, pngError.message));
            return;
        }
        if (stage == Stage::PngHeader) {
            pngError.path = &path;
            pngError.warnings = &warnings;
            png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, PngFail, PngWarning);
            if (!png) return Fail("out of memory");
            pngInfo = png_create_info_struct(png);
            if (!pngInfo) return Fail("out of memory");
            png_init_io(png, file);
            png_set_user_limits(png, static_cast<png_uint_32>(options.maxSide), static_cast<png_uint_32>(options.maxSide));
            png_read_info(png, pngInfo);
            png_uint_32 w = 0, h = 0;
            int depth = 0, colour = 0, interlace = 0;
            png_get_IHDR(png, pngInfo, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
            if (static_cast<int>(w) != info.width || static_cast<int>(h) != info.height)
                return Fail(path + " does not match its own header");
            if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
            if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            if (png_get_valid(png, pngInfo, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
            if (depth == 16) png_set_strip_16(png);
            if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
            if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, pngInfo, PNG_INFO_tRNS))
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            // Interlaced rows come pass by pass, each holding only that pass's pixels.
            interlaced = interlace == PNG_INTERLACE_ADAM7;
            png_read_update_info(png, pngInfo);
            if (png_get_rowbytes(png, pngInfo) != static_cast<size_t>(w) * 4) return Fail(path + ": unexpected PNG layout");
            row.resize(static_cast<size_t>(w) * 4);
            reducer = std::make_unique<Reducer>(info.width, info.height, reduction, interlaced);
            pass = 0;
            passRow = 0;
            stage = Stage::PngRows;
            return;
        }
        if (stage == Stage::PngRows) {
            long long budget = kSlicePixels;
            while (budget > 0) {
                const int passes = interlaced ? 7 : 1;
                // Passes with no pixels are skipped by the library as by us.
                while (pass < passes && PassRows(pass) == 0) ++pass, passRow = 0;
                if (pass >= passes) {
                    image = reducer->Finish();
                    stage = Stage::Done;
                    return;
                }
                png_read_row(png, row.data(), nullptr);
                const int cols = PassCols(pass);
                if (interlaced)
                    reducer->Add(static_cast<int>(PNG_PASS_START_ROW(pass)) + (passRow << PNG_PASS_ROW_SHIFT(pass)),
                                 static_cast<int>(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass), row.data(), cols);
                else
                    reducer->Add(passRow, 0, 1, row.data(), cols);
                budget -= std::max(1, cols);
                if (++passRow >= PassRows(pass)) ++pass, passRow = 0;
            }
        }
    }
    int PassRows(int p) const {
        if (!interlaced) return info.height;
        return PassCols(p) == 0 ? 0 : static_cast<int>(PNG_PASS_ROWS(static_cast<png_uint_32>(info.height), p));
    }
    int PassCols(int p) const {
        if (!interlaced) return info.width;
        return static_cast<int>(PNG_PASS_COLS(static_cast<png_uint_32>(info.width), p));
    }
};

PictureDecoder::PictureDecoder(const std::string& path, const Options& options) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->options = options;
}

PictureDecoder::~PictureDecoder() = default;

bool PictureDecoder::Step() {
    Impl& d = *impl_;
    if (d.stage == Impl::Stage::Done) return false;
    const double start = WorkSeconds();
    switch (d.stage) {
        case Impl::Stage::Start: d.Open(); break;
        case Impl::Stage::JpegScans: d.CountScans(); break;
        case Impl::Stage::JpegHeader:
        case Impl::Stage::JpegInput:
        case Impl::Stage::JpegRows: d.StepJpeg(); break;
        case Impl::Stage::PngHeader:
        case Impl::Stage::PngRows: d.StepPng(); break;
        case Impl::Stage::Done: break;
    }
    d.seconds += WorkSeconds() - start;
    if (d.stage != Impl::Stage::Done && d.seconds > d.options.maxSeconds)
        d.Fail(fmt::format("{} took longer than {} s to decode", d.path, d.options.maxSeconds));
    if (d.stage == Impl::Stage::Done) d.Release();
    return d.stage != Impl::Stage::Done;
}

bool PictureDecoder::finished() const { return impl_->stage == Impl::Stage::Done; }
const std::string& PictureDecoder::error() const { return impl_->error; }
std::shared_ptr<PixelImage> PictureDecoder::TakeImage() { return std::move(impl_->image); }
const std::vector<std::string>& PictureDecoder::warnings() const { return impl_->warnings; }
int PictureDecoder::reduction() const { return impl_->reduction; }

int PictureDecoder::ReductionFor(int width, int height, int fitW, int fitH) {
    if (fitW <= 0 && fitH <= 0) return 1;
    int f = 1;
    // Halve while the next half still covers the drawn size on both sides.
    while (f < (1 << 12) && width / (2 * f) >= fitW && height / (2 * f) >= fitH) f *= 2;
    return f;
}

}  // namespace engine
