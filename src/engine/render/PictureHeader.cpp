/*
 * Recognises a PNG or JPEG by its leading bytes and reads its size without decoding, from a fixed
 * place in a PNG and by walking the segments of a JPEG, with no result when the bytes run out
 * first.
 */
#include "engine/render/PictureHeader.h"

namespace engine {

namespace {
// The bytes go through unsigned char because a negative char would spoil the sum.
int Be16(std::string_view b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
long long Be32(std::string_view b, size_t at) {
    return (static_cast<long long>(static_cast<unsigned char>(b[at])) << 24) | (Be16(b, at + 1) << 8) |
           static_cast<unsigned char>(b[at + 3]);
}
}  // namespace

std::optional<PictureHeader> PictureHeader::Probe(std::string_view b) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
        const long long w = Be32(b, 16), h = Be32(b, 20);
        // Read as 64-bit, a size with its top bit set stays a large number and is refused before
        // the cast to int.
        if (w <= 0 || h <= 0 || w > 1 << 30 || h > 1 << 30) return std::nullopt;
        return PictureHeader{Format::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        // Walk the markers up to the frame header, which holds the size.
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
            const int marker = static_cast<unsigned char>(b[at + 1]);
            // 0xFF may be repeated as padding before a marker, so only one byte is skipped.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            const int length = Be16(b, at + 2);
            if (length < 2) return std::nullopt;
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size()) return std::nullopt;
                const int h = Be16(b, at + 5), w = Be16(b, at + 7);
                if (w <= 0 || h <= 0) return std::nullopt;
                return PictureHeader{Format::Jpeg, w, h};
            }
            if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame header
            // The length counts its own two bytes but not the marker's: from 2, a length of 16
            // leads to 20.
            at += 2 + static_cast<size_t>(length);
        }
    }
    return std::nullopt;
}

}  // namespace engine
