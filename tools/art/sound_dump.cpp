// Writes every generated sound as a 16-bit WAV file into a folder, for listening and for
// looking at spectrograms: sound_dump OUT_DIR
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound/SoundBank.h"

namespace {
// Writes the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
// little-endian machine.
void Put32(std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(argc < 2 ? stderr : stdout, "usage: sound_dump OUT_DIR   writes every generated sound as OUT_DIR/<name>.wav\n");
        return argc < 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const auto& name : Sound::SoundBank::Names()) {
        auto clip = Sound::SoundBank::Generate(name);
        // Only the last part of a name is kept, so "a/b" becomes b.wav.
        const auto file = dir / (std::filesystem::path(name).filename().string() + ".wav");
        std::ofstream f(file, std::ios::binary);
        const auto bytes = static_cast<std::uint32_t>(clip->samples.size() * 2);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36.
        f.write("RIFF", 4); Put32(f, 36 + bytes); f.write("WAVEfmt ", 8);
        // PCM, one channel, 44100 samples and 88200 bytes a second, 2 bytes a sample, 16 bits.
        Put32(f, 16); Put16(f, 1); Put16(f, 1); Put32(f, 44100); Put32(f, 88200); Put16(f, 2); Put16(f, 16);
        f.write("data", 4); Put32(f, bytes);
        for (float v : clip->samples) {
            // Clamped first, since a sample of 1.5 would not fit in 16 bits.
            const float c = v < -1 ? -1 : v > 1 ? 1 : v;
            Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767)));
        }
        std::printf("%s %.2f s\n", file.c_str(), static_cast<double>(clip->length));
    }
    return 0;
}
