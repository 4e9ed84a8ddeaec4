// Downloaded pictures decoded a slice at a time and reduced while they decode: the reduction
// chosen for the drawn size, the same picture from every PNG and JPEG layout, the files and
// pictures refused, and the background work that carries it (threads, or slices on the main loop).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <jpeglib.h>
#include <png.h>

#include "engine/core/Worker.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureDecoder.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PictureDecoder;

// The test picture: red on the left half, blue on the right, opaque.
engine::Rgba Pattern(int x, int width) { return x < width / 2 ? engine::Rgba{220, 30, 30, 255} : engine::Rgba{30, 30, 220, 255}; }

// Builds the whole picture in memory and hands it to libpng in one call, so the plain and the
// interlaced file hold identical pixels and differ in layout alone. Both sides must be positive.
void WritePng(const fs::path& path, int w, int h, bool interlaced) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized once, before any row pointer is taken: growing this buffer later would move it and
    // leave the pointers dangling. Four bytes a pixel, so at a width of 1024 the second row starts
    // at byte 4096.
    std::vector<unsigned char> rows(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto c = Pattern(x, w);
            unsigned char* p = &rows[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
        pointers.push_back(&rows[static_cast<size_t>(y) * static_cast<size_t>(w) * 4]);
    }
    // Given all the rows at once, libpng makes the seven Adam7 passes itself; writing row by row
    // would need the passes driven from here.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A JPEG of the pattern; a progressive one may have its last scan repeated `extraScans` times.
std::string Jpeg(int w, int h, bool progressive, int extraScans = 0) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before the compressor is created, because creation
    // itself can report an error through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // A null buffer with size zero makes the memory destination allocate its own, which belongs to
    // the caller and is released with free once its bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    // The scan script depends on the colour components set by the defaults, so this comes after
    // them, and before compression starts.
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // The pattern depends on x alone, so one row is built and written for every line of the
    // picture.
    for (int x = 0; x < w; ++x) {
        const auto p = Pattern(x, w);
        row[static_cast<size_t>(x) * 3] = p.r, row[static_cast<size_t>(x) * 3 + 1] = p.g, row[static_cast<size_t>(x) * 3 + 2] = p.b;
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // The buffer pointer and the size are final only after this call, which also writes the end
    // marker that the scan copying below relies on.
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    if (extraScans == 0) return bytes;
    // The last scan runs from its marker to the end marker.
    const size_t last = bytes.rfind("\xFF\xDA");
    // Searching backwards for the marker is sound because inside compressed data an FF byte is
    // followed by a stuffed zero or a restart marker, never by DA. The two bytes left off are the
    // end marker, which must appear once, after the last copy.
    const std::string scan = bytes.substr(last, bytes.size() - 2 - last);
    std::string bomb = bytes.substr(0, bytes.size() - 2);
    for (int i = 0; i < extraScans; ++i) bomb += scan;
    return bomb + "\xFF\xD9";
}

// Comments of 64 KB each before the first scan: the scan count's walk skips them across its reads.
std::string Padded(const std::string& jpeg) {
    std::string comments;
    // The length field FF FF is 65535 and counts its own two bytes, which leaves 65533 bytes of
    // text. Four of these put over 256 KB ahead of the first scan.
    for (int i = 0; i < 4; ++i) comments += std::string("\xFF\xFE\xFF\xFF", 4) + std::string(65533, 'c');
    const size_t firstScan = jpeg.find("\xFF\xDA");
    return jpeg.substr(0, firstScan) + comments + jpeg.substr(firstScan);
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before a decoder opens it.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sets the drawn size and leaves the other limits at their defaults; zero for both sides means no
// drawn size, hence no reduction.
PictureDecoder::Options Fit(int w, int h) {
    PictureDecoder::Options o;
    o.fitWidth = w;
    o.fitHeight = h;
    return o;
}

class PictureDecoderTest : public roost_test::EngineFixture {
protected:
    fs::path File(const char* name) const { return fs::path(dataDir) / name; }
    // The threading mode is shared by the whole process and the background test ends with threads
    // off. Restoring it here also covers a test that leaves early on a failed assertion.
    ~PictureDecoderTest() override { engine::Worker::SetThreaded(true); }
};

TEST_F(PictureDecoderTest, TheReductionIsTheLargestHalvingThatStillCoversTheDrawnSize) {
    const struct {
        int w, h, fitW, fitH, reduction;
    } cases[] = {
        {4096, 4096, 164, 164, 16},  // 256: one more halving (128) would be blurred
        {4096, 4096, 64, 64, 64},    // exactly the drawn size
        {1024, 512, 164, 164, 2},    // the shorter side decides
        {100, 100, 164, 164, 1},     // smaller than drawn: as it is
        {4096, 4096, 0, 0, 1},       // no drawn size: as it is
    };
    // For 1024x512 drawn at 164, halving once leaves a short side of 256, which still covers it;
    // halving again would leave 128, so the answer is 2.
    for (const auto& c : cases)
        EXPECT_EQ(PictureDecoder::ReductionFor(c.w, c.h, c.fitW, c.fitH), c.reduction) << c.w << "x" << c.h << " at " << c.fitW;
}

TEST_F(PictureDecoderTest, EveryLayoutGivesTheSameReducedPicture) {
    WritePng(File("plain.png"), 1024, 512, false);
    WritePng(File("interlaced.png"), 1024, 512, true);
    Write(File("baseline.jpg"), Jpeg(1024, 512, false));
    Write(File("progressive.jpg"), Jpeg(1024, 512, true));
    const struct {
        const char* file;
        int fit, width, height, tolerance;
    } cases[] = {
        {"plain.png", 164, 512, 256, 0},     {"interlaced.png", 164, 512, 256, 0},
        {"baseline.jpg", 164, 512, 256, 12}, {"progressive.jpg", 164, 512, 256, 12},
        {"plain.png", 16, 32, 16, 0},        {"interlaced.png", 16, 32, 16, 0},
        {"baseline.jpg", 16, 32, 16, 12},    {"progressive.jpg", 16, 32, 16, 12},  // an eighth by the library, then 4x4 blocks
        {"interlaced.png", 0, 1024, 512, 0},
    };
    // At a fit of 16 the short side of 512 can be divided by 32, giving 32x16. PNG must match
    // exactly, while JPEG is lossy and gets a tolerance.
    for (const auto& c : cases) {
        PictureDecoder decoder(File(c.file).string(), Fit(c.fit, c.fit));
        int slices = 0;
        while (decoder.Step()) ++slices;
        ASSERT_TRUE(decoder.error().empty()) << c.file << ": " << decoder.error();
        auto image = decoder.TakeImage();
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->width, c.width) << c.file << " at " << c.fit;
        EXPECT_EQ(image->height, c.height) << c.file << " at " << c.fit;
        // Away from the seam each half keeps its colour; the seam's block averages nothing else in.
        for (int y : {0, image->height / 2, image->height - 1}) {
            // Samples the middle of each half: in a picture 32 wide these are columns 8 and 24,
            // well away from the seam at 16.
            const auto left = image->At(image->width / 4, y), right = image->At(image->width * 3 / 4, y);
            // The red and blue errors are added together, so the tolerance per channel is doubled:
            // 12 allows a sum of 24.
            EXPECT_LE(std::abs(left.r - 220) + std::abs(left.b - 30), c.tolerance * 2) << c.file << " at " << c.fit;
            EXPECT_LE(std::abs(right.r - 30) + std::abs(right.b - 220), c.tolerance * 2) << c.file << " at " << c.fit;
            EXPECT_EQ(left.a, 255);
        }
        EXPECT_GT(slices, 1) << c.file << ": the work comes in slices";
    }
}

TEST_F(PictureDecoderTest, RefusedFilesAndPicturesSayWhy) {
    WritePng(File("good.png"), 256, 256, false);
    const std::string png = Read(File("good.png"));
    const std::string jpeg = Jpeg(256, 256, false);
    // Half a file still begins with a valid signature, so it is recognised as a picture and fails
    // only when its data runs out.
    Write(File("cut.png"), png.substr(0, png.size() / 2));
    Write(File("cut.jpg"), jpeg.substr(0, jpeg.size() / 2));
    Write(File("bomb.jpg"), Jpeg(256, 256, true, 300));
    Write(File("padded-bomb.jpg"), Padded(Jpeg(256, 256, true, 300)));
    // A progressive JPEG needs its coefficients kept until the last scan. At 4096x4096 the
    // brightness alone is 16.7 million values of two bytes, about 32 MB, which is over the limit.
    Write(File("huge-progressive.jpg"), Jpeg(4096, 4096, true));
    Write(File("text.png"), "<html>not a picture</html>");
    // The target is a good PNG, so only the link itself can be the cause of the refusal.
    fs::create_symlink(File("good.png"), File("link.png"));
    // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(File("pipe.png").c_str(), 0600), 0);
    // The options are filled by position, so these rows depend on the order of the fields: the
    // third value appears in the size message and the fifth in the time message.
    const struct {
        const char* file;
        PictureDecoder::Options options;
        const char* reason;
    } cases[] = {
        {"cut.png", {}, "could not be decoded"},
        {"cut.jpg", {}, "could not be decoded"},
        {"bomb.jpg", {}, "more than 256 scans"},
        {"padded-bomb.jpg", {}, "more than 256 scans"},
        {"huge-progressive.jpg", {}, "needs more than 16 MB to decode"},
        {"text.png", {}, "neither a PNG nor a JPEG"},
        {"link.png", {}, "cannot be opened"},
        {"pipe.png", {}, "not a regular file"},
        {"missing.png", {}, "cannot be opened"},
        {"good.png", {0, 0, 128, 256, 3}, "larger than 128x128"},
        {"good.png", {0, 0, 4096, 256, 0}, "took longer than 0 s"},
    };
    for (const auto& c : cases) {
        PictureDecoder decoder(File(c.file).string(), c.options);
        decoder.Finish();
        EXPECT_NE(decoder.error().find(c.reason), std::string::npos) << c.file << ": " << decoder.error();
        EXPECT_FALSE(decoder.TakeImage()) << c.file;
    }
    // A progressive picture of many scans, but no more than allowed, decodes.
    Write(File("scans.jpg"), Jpeg(256, 256, true, 200));
    // The simple progression has 10 scans for a colour picture, so 200 more make 210, under the
    // limit of 256.
    Write(File("padded-scans.jpg"), Padded(Jpeg(256, 256, true, 200)));
    for (const char* name : {"scans.jpg", "padded-scans.jpg"}) {
        PictureDecoder decoder(File(name).string(), Fit(64, 64));
        decoder.Finish();
        EXPECT_EQ(decoder.error(), "") << name;
        EXPECT_TRUE(decoder.TakeImage()) << name;
    }
}

TEST_F(PictureDecoderTest, BackgroundDecodingReportsOnTheMainThreadWithOrWithoutThreads) {
    WritePng(File("a.png"), 2048, 2048, false);
    for (bool threaded : {true, false}) {
        engine::Worker::SetThreaded(threaded);
        std::shared_ptr<engine::Sprite> sprite;
        int calls = 0;
        engine::ImageFile::LoadAsync(File("a.png").string(), Fit(164, 164), [&](std::shared_ptr<engine::Sprite> s, const std::string&) {
            ++calls;
            sprite = std::move(s);
        });
        EXPECT_EQ(calls, 0) << "never inside the call";
        const auto cancelled = engine::ImageFile::LoadAsync(File("a.png").string(), Fit(164, 164),
                                                            [&](std::shared_ptr<engine::Sprite>, const std::string&) { ++calls; });
        // Cancelled right after it is queued; its callback shares the counter with the first job,
        // so a report from it would make the count 2.
        engine::Worker::Cancel(cancelled);
        // The frame limit turns a job that never ends into a failed check rather than an endless
        // loop.
        for (int i = 0; i < 5000 && engine::Worker::pendingCount() > 0; ++i) {
            Frames(1);
            // Frames here run much faster than real time, so the pause gives the threads time to
            // decode. Without threads the frames do the decoding themselves and need no pause.
            if (threaded) usleep(1000);
        }
        // Extra frames give a wrongly surviving report from the cancelled job the chance to show
        // up before the count is checked.
        Frames(2);
        EXPECT_EQ(calls, 1) << (threaded ? "threads" : "slices") << ": the cancelled job never reports";
        ASSERT_TRUE(sprite) << (threaded ? "threads" : "slices");
        ASSERT_TRUE(sprite->pixels);
        // 2048 divided by 8 is 256, the last halving that covers 164. The sprite takes its size
        // from the reduced picture, not from the file.
        EXPECT_EQ(sprite->pixels->width, 256);
        EXPECT_EQ(sprite->width, 256);
    }
}

}  // namespace
