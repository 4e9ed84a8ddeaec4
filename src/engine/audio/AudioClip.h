#pragma once
// A sound: its name, length and (for generated sounds) its samples.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;        // seconds
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1; may be empty for file-backed clips
    std::string file;            // a file under assets/, when not generated
    std::shared_ptr<void> chunk; // owned by the audio backend
};

}  // namespace engine
