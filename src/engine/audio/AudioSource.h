#pragma once

// AudioSource: plays one clip at a time through a mixer.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer;

// Plays one clip at a time through a mixer. The mixer must outlive its sources.
class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer);
    AudioSource();  // on AudioMixer::Instance()
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<const AudioClip> clip);  // stops a playing clip
    std::shared_ptr<const AudioClip> Clip() const;

    // Playback rate: 2 plays an octave higher in half the time. Kept within [kMinPitch, kMaxPitch].
    void SetPitch(float pitch);
    float Pitch() const;
    void SetVolume(float volume);  // 0 to 1
    float Volume() const;
    void SetLoop(bool loop);
    bool Loop() const;

    void Play();  // from the start
    void Stop();
    bool IsPlaying() const;
    float Time() const;  // seconds into the clip

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;

private:
    friend class AudioMixer;
    AudioMixer& mixer_;
    std::shared_ptr<const AudioClip> clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    double cursor_ = 0.0;  // in clip frames
};

}  // namespace engine
