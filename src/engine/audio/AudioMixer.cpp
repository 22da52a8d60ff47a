/*
 * Sums the playing sources into one stereo float stream and moves their cursors along. With a
 * device open, SDL calls Callback on its audio thread, which runs Render and, for each audible
 * source, Mix. Without one, Update moves the cursors by elapsed time, so just one of the two
 * clocks drives playback. The mutex covers the source list and playback state shared by the audio
 * thread and the callers.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
std::atomic<bool> g_reportedSilent{false};

// The exchange sets the flag and reads its old value in one step, so only the first caller prints.
void ReportSilentOnce(const char* why) {
    if (!g_reportedSilent.exchange(true))
        std::fprintf(stderr, "[Audio] No audio device (%s): sound is off\n", why);
}
}  // namespace

AudioMixer& AudioMixer::Instance() {
    static AudioMixer instance;
    return instance;
}

AudioMixer::~AudioMixer() {
    Close();
}

// Calling it again while a device is open does nothing and returns true. After a failure it can be
// called again, because the audio subsystem has been shut down and its flag cleared.
bool AudioMixer::Open() {
    if (device_ != 0) return true;
    if (!initedSubsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportSilentOnce(SDL_GetError());
            return false;
        }
        initedSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware takes; only the rate is ours to follow.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        ReportSilentOnce(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        sampleRate_ = have.freq;
        device_ = dev;
    }
    // SDL opens devices paused, so the callback starts only here, after the actual rate and device
    // id are stored.
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

// The device is closed before the subsystem it belongs to. The sources stay registered, and Update
// takes over their cursors from then on.
void AudioMixer::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    if (initedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
    }
}

std::shared_ptr<AudioClip> AudioMixer::LoadWav(const std::string& path, std::string& error) const {
    return AudioClip::LoadWav(path, sampleRate_, error);
}

void AudioMixer::Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioMixer*>(user);
    // The length arrives in bytes and a stereo float frame takes 8, so 4096 bytes make 512 frames.
    self->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kChannels));
}

// Adds to what is already in out. The caller must hold the mutex and pass a source whose clip has
// at least one frame, or the wrap below would divide by zero.
void AudioMixer::Mix(AudioSource& s, float* out, int frames, double framesPerSecond) {
    const AudioClip& clip = *s.clip_;
    const double total = clip.Frames();
    // Clip frames to move per output frame. A 24000 Hz clip at pitch 2 on a 48000 Hz mixer gives 2
    // * 24000 / 48000 = 1.
    const double step = static_cast<double>(s.pitch_) * clip.sampleRate / framesPerSecond;
    const int ch = clip.channels;
    const float vol = s.volume_;
    for (int i = 0; i < frames; ++i) {
        if (s.cursor_ >= total) {
            if (!s.loop_) {
                s.playing_ = false;
                s.cursor_ = 0.0;
                return;
            }
            // The remainder keeps the overshoot, so a loop does not drift: cursor 100.5 in a
            // 100-frame clip becomes 0.5.
            s.cursor_ = std::fmod(s.cursor_, total);
        }
        const std::size_t i0 = static_cast<std::size_t>(s.cursor_);
        // The last frame blends into the first when looping and into itself otherwise, which keeps
        // the read inside the clip.
        const std::size_t i1 = i0 + 1 < static_cast<std::size_t>(total) ? i0 + 1 : (s.loop_ ? 0 : i0);
        // Weight of the second frame. Cursor 10.25 takes three quarters of frame 10 and one
        // quarter of frame 11.
        const float w = static_cast<float>(s.cursor_ - static_cast<double>(i0));
        for (int c = 0; c < kChannels; ++c) {
            const std::size_t src = static_cast<std::size_t>(ch == 1 ? 0 : c);
            const float a = clip.samples[i0 * static_cast<std::size_t>(ch) + src];
            const float b = clip.samples[i1 * static_cast<std::size_t>(ch) + src];
            out[i * kChannels + c] += (a + (b - a) * w) * vol;
        }
        s.cursor_ += step;
    }
}

void AudioMixer::Render(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kChannels);
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources_)
        if (s->playing_ && s->clip_ && s->clip_->Frames() > 0) Mix(*s, out, frames, sampleRate_);
    // Clamped only after all sources are summed, since several loud ones together can leave the -1
    // to 1 range.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Update(float dt) {
    // The negated test also turns away a NaN dt, which would otherwise spoil the cursors for good.
    if (device_ != 0 || !(dt > 0.0f)) return;
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources_) {
        if (!s->playing_ || !s->clip_ || s->clip_->Frames() <= 0) continue;
        // Move the cursor as the device would have.
        const double total = s->clip_->Frames();
        s->cursor_ += static_cast<double>(s->pitch_) * s->clip_->sampleRate * dt;
        if (s->cursor_ < total) continue;
        if (s->loop_) {
            s->cursor_ = std::fmod(s->cursor_, total);
        } else {
            s->playing_ = false;
            s->cursor_ = 0.0;
        }
    }
}

}  // namespace engine
