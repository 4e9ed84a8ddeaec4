// Pictures decoded from files outside the packaged assets: PNG and JPEG by their bytes, a size
// limit read from the header before decoding, and a rewritten or deleted file decoded anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/ImageFile.h"
#include "engine/render/PixelImage.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::ImageFile;

// The samples are real media files from the source tree, found through a path set at build time,
// so the working directory does not matter.
const fs::path kMedia = fs::path(ROOST_SOURCE_DIR) / "tools/promo-server/media";

// Reads the whole file in binary mode. A missing file gives an empty string and no error, so a
// lost sample shows up only in the checks that follow.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// next Load.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
// A PNG signature and header naming a size, nothing after it.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // The length 16 is passed explicitly because the literal contains zero bytes, at which a plain
    // C string would end. It covers the 8-byte signature, the 4-byte chunk length and the 4-byte
    // chunk name.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes with the highest byte first: 5000 is 0x1388 and becomes 00 00 13 88.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    // The chunk length announced above is 13: two sizes of 4 bytes each and these 5.
    return b + std::string("\x08\x06\0\0\0", 5);
}

class ImageFileTest : public roost_test::EngineFixture {};

TEST_F(ImageFileTest, DecodesPngAndJpegByTheirBytesWhateverTheName) {
    for (const char* name : {"promo-a.png", "promo-b.jpg"}) {
        // Cache files carry no extension.
        const fs::path copy = fs::path(dataDir) / "0123456789ABCDEF0123456789ABCDEF";
        Write(copy, Read(kMedia / name));
        std::string error;
        auto sprite = ImageFile::Load(copy.string(), &error);
        ASSERT_TRUE(sprite) << name << ": " << error;
        EXPECT_EQ(sprite->width, 256);
        EXPECT_EQ(sprite->height, 256);
        EXPECT_EQ(sprite->pivot.x, 0.5f);
        EXPECT_EQ(sprite->pivot.y, 0.5f);
        ASSERT_TRUE(sprite->pixels);
        EXPECT_EQ(sprite->pixels->pixels.size(), 256u * 256u);
        // Both pictures use the same path, so the first is forgotten before the second is written
        // there.
        ImageFile::Forget(copy.string());
    }
}

TEST_F(ImageFileTest, RefusesWhatIsNotAnAcceptablePicture) {
    const std::string png = Read(kMedia / "promo-a.png");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text", "<html>not a picture</html>", "neither a PNG nor a JPEG"},
        {"a video", Read(kMedia / "promo-d.mp4"), "neither a PNG nor a JPEG"},
        {"a header asking for 5000x5000", PngHeader(5000, 5000), "larger than 4096x4096"},
        {"a header asking for 4097x1", PngHeader(4097, 1), "larger than 4096x4096"},
        {"a PNG cut short", png.substr(0, png.size() / 2), "could not be decoded"},
        {"nothing", "", "neither a PNG nor a JPEG"},
    };
    // The 4097x1 case shows that one side over the limit is enough, however few pixels there are.
    // Both oversized headers have no picture data behind them, so the size must be refused before
    // decoding is tried; otherwise the reason would be a different one.
    for (const auto& c : cases) {
        const fs::path file = fs::path(dataDir) / "picture";
        Write(file, c.bytes);
        std::string error;
        EXPECT_FALSE(ImageFile::Load(file.string(), &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ImageFile::Load((fs::path(dataDir) / "missing").string(), &error));
    EXPECT_NE(error.find("no file"), std::string::npos);
}

TEST_F(ImageFileTest, ARewrittenFileGivesANewSpriteAndADeletedOneNone) {
    const fs::path file = fs::path(dataDir) / "pic";
    Write(file, Read(kMedia / "promo-a.png"));
    auto first = ImageFile::Load(file.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(ImageFile::Load(file.string()), first) << "unchanged file: the same decoded picture";

    Write(file, Read(kMedia / "promo-c.png"));  // another picture, another size in bytes
    auto second = ImageFile::Load(file.string());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The pixels' version has to change with the content, so that the two pictures can be told
    // apart by it.
    EXPECT_NE(second->pixelsVersion, first->pixelsVersion);
    EXPECT_NE(second->pixels->pixels, first->pixels->pixels);

    fs::remove(file);
    // The deleted file gives nothing, even though its picture was decoded a moment ago: the file
    // is checked again on each Load.
    EXPECT_FALSE(ImageFile::Load(file.string()));
}

TEST_F(ImageFileTest, ProbeReadsTheSizeOfBothFormats) {
    const auto png = ImageFile::Probe(Read(kMedia / "promo-c.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, ImageFile::Format::Png);
    EXPECT_EQ(png->width, 256);
    const auto jpeg = ImageFile::Probe(Read(kMedia / "promo-e.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->format, ImageFile::Format::Jpeg);
    EXPECT_EQ(jpeg->height, 256);
    // These three bytes begin a JPEG, but no size follows, so the probe gives no result.
    EXPECT_FALSE(ImageFile::Probe(std::string("\xFF\xD8\xFF", 3)));
}

// A chunk libpng can skip (a text chunk whose checksum is wrong) leaves the picture whole; the
// warning goes to our log with the file's name, not to standard error.
TEST_F(ImageFileTest, LibpngWarningsGoToTheLogAndThePictureStillDecodes) {
    const std::string png = Read(kMedia / "promo-a.png");
    const std::size_t afterHeader = 8 + 25;  // signature, then IHDR: length, type, 13 bytes, CRC
    const std::string text("\0\0\0\x05tEXtTitle\0\0\0\0", 17);  // a five-byte chunk, a zero CRC
    const fs::path file = fs::path(dataDir) / "damaged-text.png";
    Write(file, png.substr(0, afterHeader) + text + png.substr(afterHeader));
    std::string error;
    auto sprite = ImageFile::Load(file.string(), &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width, 256);
    const auto original = ImageFile::Load((kMedia / "promo-a.png").string());
    ASSERT_TRUE(original && original->pixels && sprite->pixels);
    EXPECT_EQ(sprite->pixels->pixels, original->pixels->pixels);
    // The same pixels, channel for channel, as the image library's own reading of the file.
    const auto reference = engine::PixelImage::LoadPNG((kMedia / "promo-a.png").string());
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference->pixels == original->pixels->pixels);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "libpng: " + file.string() + ": tEXt: CRC error"), 1)
        << (log->entries().empty() ? std::string("nothing logged") : log->entries().back().text);
}

}  // namespace
