#pragma once

// AudioMixer: mixes every audio source into one output device, or silently without one.

#include <SDL2/SDL_audio.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// Mixes every source into one output device. Without a device (none present, or Open failed) it runs
// silently: Update advances the playing sources by the frame time, so is-playing and clip ends behave as with
// sound.
class AudioMixer {
public:
    static AudioMixer& Instance();

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output device. On failure logs one line (once per process) and stays silent.
    bool Open();
    void Close();
    bool HasDevice() const { return device_ != 0; }
    int SampleRate() const { return sampleRate_; }
    static constexpr int kChannels = 2;

    // Silent mode only: advances playing sources by dt seconds. With a device the device's clock does it.
    void Update(float dt);
    // Mixes `frames` stereo frames into out (overwritten) and advances the sources.
    void Render(float* out, int frames);

    // A WAV file converted to this mixer's rate.
    std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error) const;

private:
    friend class AudioSource;
    static void Callback(void* user, Uint8* stream, int len);
    void Mix(AudioSource& s, float* out, int frames, double framesPerSecond);

    mutable std::mutex mutex_;  // guards sources_ and every source's playback state
    std::vector<AudioSource*> sources_;
    SDL_AudioDeviceID device_ = 0;
    bool initedSubsystem_ = false;
    int sampleRate_ = 48000;
};

}  // namespace engine
