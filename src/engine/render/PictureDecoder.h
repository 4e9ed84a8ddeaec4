#pragma once
// Decodes a PNG or JPEG file a slice at a time, reduced while it decodes: the picture is halved
// as often as it stays at least as large as the size it will be drawn at, so a 4096 x 4096
// download shown on a 164-pixel tile never exists in memory at full size. JPEGs use the
// library's own reduced decoding (down to an eighth), PNGs are read row by row; whatever halving
// is left is an average over blocks of pixels. The whole file is never read into memory.
//
// Limits, each refused with its reason: the file must be a regular file (never through a link),
// a PNG or JPEG by its first bytes, at most maxSide on a side, a JPEG with at most maxScans scans
// and, if progressive, coefficients within 16 MB (about 2800 x 2800 in colour), and the decoding
// must take no more than maxSeconds of work in all (the processor time of the slices, so a
// loaded machine does not cut a picture short).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"

namespace engine {

class PictureDecoder {
public:
    struct Options {
        /// The size the picture is drawn at, in pixels; 0: no reduction.
        int fitWidth = 0, fitHeight = 0;
        int maxSide = 4096;
        int maxScans = 256;
        double maxSeconds = 3;
    };

    /// Opens the file and reads its header; on failure the decoder is finished with an error.
    PictureDecoder(const std::string& path, const Options& options);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// One slice of the work (a few hundred thousand pixels at most); false once finished.
    bool Step();
    /// Runs every slice at once.
    void Finish() {
        while (Step()) {}
    }
    bool finished() const;
    /// Empty unless the decoding failed.
    const std::string& error() const;
    /// The decoded (reduced) picture once finished without error.
    std::shared_ptr<PixelImage> TakeImage();
    /// What the libraries warned of while decoding ("libpng: <file>: <message>"), for the log.
    const std::vector<std::string>& warnings() const;
    /// The halving step chosen: 1, 2, 4, ... (known after the header).
    int reduction() const;

    /// The power of two by which a width x height picture is reduced to be drawn at fitW x fitH.
    static int ReductionFor(int width, int height, int fitW, int fitH);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
