#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::ClipSynth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A mono clip of `frames` silent samples, for the synthesisers below to fill.
std::shared_ptr<AudioClip> MonoClip(const char* name, int sampleRate, int frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(frames), 0.0f);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> Tap(int sampleRate) {
    const int frames = sampleRate * 40 / 1000;
    auto clip = MonoClip("tap", sampleRate, frames);
    Noise noise{0x9E3779B9u};
    float low = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float env = std::exp(-t * 140.0f);
        const float tone = std::sin(kTwoPi * 1800.0f * t) * 0.6f + std::sin(kTwoPi * 3100.0f * t) * 0.25f;
        low += (noise.Next() - low) * 0.35f;  // softened noise for the transient
        const float transient = low * std::exp(-t * 600.0f);
        clip->samples[static_cast<std::size_t>(i)] = std::clamp((tone * env + transient) * 0.8f, -1.0f, 1.0f);
    }
    return clip;
}

std::shared_ptr<AudioClip> Bark(int sampleRate, std::uint32_t seed) {
    Noise noise{seed ? seed * 2654435761u : 1u};
    const float length = 0.3f;
    const int frames = static_cast<int>(length * static_cast<float>(sampleRate));
    auto clip = MonoClip("bark", sampleRate, frames);
    const float base = 420.0f + 60.0f * noise.Next();  // voice varies a little per seed
    float phase = 0.0f;
    float band = 0.0f, bandLow = 0.0f;
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float u = t / length;
        // Pitch: a quick rise to the "w" then a fall through the "uf".
        const float pitch =
            base * (u < 0.2f ? 1.0f + 0.9f * (u / 0.2f) : 1.9f - 1.2f * std::min(1.0f, (u - 0.2f) / 0.8f));
        phase += kTwoPi * pitch / static_cast<float>(sampleRate);
        if (phase > kTwoPi) phase -= kTwoPi;
        float voice = 0.0f;
        for (int h = 1; h <= 7; ++h) voice += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
        // Breath: noise through a crude band-pass (difference of two low-passes).
        const float n = noise.Next();
        band += (n - band) * 0.45f;
        bandLow += (n - bandLow) * 0.06f;
        const float breath = (band - bandLow) * 0.9f;
        // Envelope: 8 ms attack, then a fall that leaves a short tail.
        const float attack = std::min(1.0f, t / 0.008f);
        const float decay = std::exp(-std::max(0.0f, t - 0.04f) * 11.0f);
        const float growl = 1.0f + 0.3f * std::sin(kTwoPi * 38.0f * t);  // throat roughness
        const float s = attack * decay * (voice * 0.55f * growl + breath * (0.35f + 0.4f * u));
        clip->samples[static_cast<std::size_t>(i)] = s;
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0f)
        for (float& s : clip->samples) s *= 0.85f / peak;
    return clip;
}

std::shared_ptr<AudioClip> Button(int sampleRate) {
    const int frames = sampleRate * 60 / 1000;
    auto clip = MonoClip("button", sampleRate, frames);
    float phase = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // A pitch drop from 900 Hz to 500 Hz reads as a "pop" rather than the dogs' sharper tap.
        const float pitch = 500.0f + 400.0f * std::exp(-t * 60.0f);
        phase += kTwoPi * pitch / static_cast<float>(sampleRate);
        const float attack = std::min(1.0f, t / 0.002f);
        const float env = attack * std::exp(-t * 70.0f);
        const float s = (std::sin(phase) + 0.2f * std::sin(2.0f * phase)) * env * 0.7f;
        clip->samples[static_cast<std::size_t>(i)] = std::clamp(s, -1.0f, 1.0f);
    }
    return clip;
}

std::shared_ptr<AudioClip> Jingle(int sampleRate) {
    // C6 E6 G6, then C7 held: each note starts on its step and rings out under the next.
    struct Note {
        float start, length, frequency;
    };
    const Note notes[] = {
        {0.00f, 0.30f, 1046.5f}, {0.11f, 0.30f, 1318.5f}, {0.22f, 0.30f, 1568.0f}, {0.33f, 0.55f, 2093.0f}};
    const float total = 0.9f;
    const int frames = static_cast<int>(total * static_cast<float>(sampleRate));
    auto clip = MonoClip("jingle", sampleRate, frames);
    for (const Note& n : notes) {
        const int first = static_cast<int>(n.start * static_cast<float>(sampleRate));
        const int count =
            std::min(frames - first, static_cast<int>(n.length * static_cast<float>(sampleRate)));
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            const float attack = std::min(1.0f, t / 0.004f);
            const float release = std::min(1.0f, (n.length - t) / 0.03f);  // no click at the note's end
            const float env = attack * release * std::exp(-t * 6.0f);
            // Bell-like: the fundamental with a quieter, faster-fading inharmonic partial.
            const float w = kTwoPi * n.frequency * t;
            const float s = std::sin(w) + 0.3f * std::sin(2.76f * w) * std::exp(-t * 18.0f);
            clip->samples[static_cast<std::size_t>(first + i)] += s * env * 0.3f;
        }
    }
    float peak = 0.0f;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : clip->samples) s *= 0.8f / peak;
    return clip;
}

}  // namespace engine::ClipSynth
