/*
 * Connects mixer sources to scene objects and to the engine's frame loop. A component resolves its
 * clip name at wake-up through GetAudioClip, which synthesizes or loads the sound once and shares
 * it afterwards. The subsystem opens the mixer at start-up, passes it the frame time and closes it
 * at shutdown.
 */
#include "engine/audio/AudioSourceComponent.h"

#include <cstdlib>
#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"

namespace engine {

// Clips are made at the mixer's rate at the time of the first request. If that rate changes later,
// cached clips still play at the right speed, because mixing scales by each clip's own rate.
std::shared_ptr<const AudioClip> GetAudioClip(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    AudioMixer& mixer = AudioMixer::Instance();
    std::shared_ptr<const AudioClip> clip;
    const std::string barkPrefix = "synth:bark:";
    if (name == "synth:tap") {
        clip = ClipSynth::Tap(mixer.SampleRate());
    } else if (name == "synth:button") {
        clip = ClipSynth::Button(mixer.SampleRate());
    } else if (name == "synth:jingle") {
        clip = ClipSynth::Jingle(mixer.SampleRate());
    } else if (name == "synth:bark") {
        clip = ClipSynth::Bark(mixer.SampleRate());
    } else if (name.rfind(barkPrefix, 0) == 0) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(name.c_str() + barkPrefix.size(), &end, 10);
        // Needs at least one character parsed and nothing left over, so "synth:bark:7" passes
        // while "synth:bark:" and "synth:bark:7x" are logged and give no clip.
        if (end && *end == '\0' && end != name.c_str() + barkPrefix.size())
            clip = ClipSynth::Bark(mixer.SampleRate(), static_cast<std::uint32_t>(seed));
        else
            Log::Error("[Audio] {}: expected synth:bark:<number>", name);
    } else {
        Engine* engine = Engine::TryInstance();
        const std::string root = engine ? engine->ContentRoot().string() : std::string(".");
        std::string error;
        clip = mixer.LoadWav(root + "/" + name, error);
        if (!clip) Log::Error("[Audio] {}", error);
    }
    // Failures are stored as null too, so asking again for a bad name neither retries nor logs.
    cache.emplace(name, clip);
    return clip;
}

AudioSourceComponent::AudioSourceComponent() = default;
AudioSourceComponent::~AudioSourceComponent() = default;

// The clip is set before Play because setting a different one stops playback. If the name gave no
// clip, Play leaves the source stopped.
void AudioSourceComponent::Awake() {
    if (!clip.empty()) SetClip(GetAudioClip(clip));
    if (playOnAwake) Play();
}

// Stop also rewinds, so a sound cut off by disabling does not resume from where it was.
void AudioSourceComponent::OnDisable() {
    Stop();
}

AudioSubsystem::AudioSubsystem(bool openDevice) : openDevice_(openDevice) {}

// The result of Open can be ignored, since the mixer keeps time silently when there is no device.
void AudioSubsystem::Startup(Engine&) {
    if (openDevice_) AudioMixer::Instance().Open();
}

void AudioSubsystem::Shutdown(Engine&) {
    AudioMixer::Instance().Close();
}

// Uses unscaled time so that silent playback runs at real speed even when game time is slowed, as
// a device would. With a device open the call does nothing.
void AudioSubsystem::Render() {
    AudioMixer::Instance().Update(Time::UnscaledDeltaTime());
}

// Pitch, volume and loop go through accessors because they live in the inner source, where setting
// them takes the lock and limits pitch and volume. The clip name is a plain field that takes
// effect at wake-up.
void RegisterAudioComponents() {
    RegisterComponent<AudioSourceComponent>("AudioSource")
        .Field("clip", &AudioSourceComponent::clip)
        .Field("playOnAwake", &AudioSourceComponent::playOnAwake)
        .Property<float>(
            "pitch", [](const AudioSourceComponent& a) { return a.GetPitch(); },
            [](AudioSourceComponent& a, const float& v) { a.SetPitch(v); })
        .Property<float>(
            "volume", [](const AudioSourceComponent& a) { return a.GetVolume(); },
            [](AudioSourceComponent& a, const float& v) { a.SetVolume(v); })
        .Property<bool>(
            "loop", [](const AudioSourceComponent& a) { return a.GetLoop(); },
            [](AudioSourceComponent& a, const bool& v) { a.SetLoop(v); });
}

}  // namespace engine
