#pragma once
// A sound: its name, length and (for generated sounds) its samples.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;        // seconds
    int frequency = 44100;
    int channels = 1;
    /// Interleaved, -1..1. Empty for file-backed clips, and for a clip made on demand until it
    /// is made (a backend that converted them into its own format may drop them again).
    std::vector<float> samples;
    /// For a clip made on demand (a long music loop): makes the samples, which a silent run
    /// never needs. Its length is known before. Safe to call on any thread.
    std::function<std::vector<float>()> make;
    std::string file;            // a file under assets/, when not generated
    std::shared_ptr<void> chunk; // owned by the audio backend

    /// Makes the samples now if the clip is made on demand and holds none.
    void Make() {
        if (make && samples.empty()) samples = make();
    }
};

}  // namespace engine
