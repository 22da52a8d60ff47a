#pragma once

// AudioClip: sound samples as floats, loaded from WAV files.

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound samples as 32-bit floats, interleaved when there are two channels.
struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
    }

    // Reads a WAV file and converts it to floats at targetRate, keeping mono as mono and taking more than two
    // channels down to two. Returns nothing and sets error (naming the file) when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, int targetRate, std::string& error);
};

}  // namespace engine
