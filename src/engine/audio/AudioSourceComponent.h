#pragma once

// AudioSourceComponent and AudioSubsystem: scene audio sources, clips by name, and the mixer's frame hook.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Subsystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

class AudioMixer;

// Clips by name, made or loaded once: "synth:tap", "synth:bark", "synth:bark:<seed>", or a WAV file's content
// path. None (logged once) when a file cannot be read.
std::shared_ptr<const AudioClip> GetAudioClip(const std::string& name);

// An audio source on a scene object (sound is not placed in space).
class AudioSourceComponent : public Component {
public:
    AudioSourceComponent();
    ~AudioSourceComponent() override;

    std::string clip;  // a name for GetAudioClip, resolved at wake-up
    bool playOnAwake = false;

    void Awake() override;
    void OnDisable() override;

    void SetClip(std::shared_ptr<const AudioClip> c) { source_.SetClip(std::move(c)); }
    std::shared_ptr<const AudioClip> GetClip() const { return source_.Clip(); }
    void SetPitch(float p) { source_.SetPitch(p); }
    float GetPitch() const { return source_.Pitch(); }
    void SetVolume(float v) { source_.SetVolume(v); }
    float GetVolume() const { return source_.Volume(); }
    void SetLoop(bool loop) { source_.SetLoop(loop); }
    bool GetLoop() const { return source_.Loop(); }
    void Play() { source_.Play(); }
    void Stop() { source_.Stop(); }
    bool IsPlaying() const { return source_.IsPlaying(); }

private:
    AudioSource source_;
};

// Opens the output device at start-up (unless told not to) and keeps a silent mixer's clock each frame.
class AudioSubsystem final : public Subsystem {
public:
    explicit AudioSubsystem(bool openDevice = true);
    const char* Name() const override { return "audio"; }
    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void Render() override;

private:
    bool openDevice_;
};

void RegisterAudioComponents();

}  // namespace engine
