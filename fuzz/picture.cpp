// The picture decoder on arbitrary bytes (a downloaded medium is whatever the server sent): it
// never crashes, always finishes, says why when it refuses, and a picture it returns has the
// size its reduction promises, within the side limit.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/roost-fuzz-picture-" + std::to_string(getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    engine::PictureDecoder::Options options;
    options.fitWidth = options.fitHeight = 64;
    options.maxSide = 1024;  // small pictures keep the runs fast; the limits are the same code
    options.maxSeconds = 5;
    engine::PictureDecoder decoder(path, options);
    int slices = 0;
    while (decoder.Step())
        if (++slices > 1000000) std::abort();  // it always finishes
    auto image = decoder.TakeImage();
    if (!image) {
        if (decoder.error().empty()) std::abort();
        return 0;
    }
    const auto info = engine::ImageFile::Probe(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 65536)));
    if (!info || info->width > options.maxSide || info->height > options.maxSide) std::abort();
    const int f = decoder.reduction();
    if (image->width != (info->width + f - 1) / f || image->height != (info->height + f - 1) / f) std::abort();
    return 0;
}
