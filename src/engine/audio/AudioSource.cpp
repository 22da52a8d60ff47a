/*
 * Holds the playback state of one sound and registers it with a mixer, which reads and advances
 * that state while rendering. Construction adds the source to the mixer's list and destruction
 * removes it. The accessors take the mixer's mutex, because rendering may run on the audio thread
 * at the same moment.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer) {
    std::lock_guard lock(mixer_.mutex_);
    mixer_.sources_.push_back(this);
}

AudioSource::AudioSource() : AudioSource(AudioMixer::Instance()) {}

// Taking the lock waits for a render in progress, so the mixer does not touch the source after it
// is gone.
AudioSource::~AudioSource() {
    std::lock_guard lock(mixer_.mutex_);
    auto& v = mixer_.sources_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Setting the clip it already has changes nothing, so a playing sound carries on from its place. A
// different clip, or null, stops and rewinds.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mixer_.mutex_);
    if (clip_ != clip) {
        playing_ = false;
        cursor_ = 0.0;
    }
    clip_ = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioSource::Clip() const {
    std::lock_guard lock(mixer_.mutex_);
    return clip_;
}

// For example, 40 becomes 16 and 0 becomes 0.01, while NaN or infinity falls back to 1.
void AudioSource::SetPitch(float pitch) {
    std::lock_guard lock(mixer_.mutex_);
    // Zero, negative or NaN pitch would never reach the clip's end.
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

float AudioSource::Pitch() const {
    std::lock_guard lock(mixer_.mutex_);
    return pitch_;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(mixer_.mutex_);
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioSource::Volume() const {
    std::lock_guard lock(mixer_.mutex_);
    return volume_;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(mixer_.mutex_);
    loop_ = loop;
}

bool AudioSource::Loop() const {
    std::lock_guard lock(mixer_.mutex_);
    return loop_;
}

// Calling it during playback restarts the sound. Without a clip, or with one that has no frames,
// the source stays stopped.
void AudioSource::Play() {
    std::lock_guard lock(mixer_.mutex_);
    cursor_ = 0.0;
    playing_ = clip_ && clip_->Frames() > 0;
}

void AudioSource::Stop() {
    std::lock_guard lock(mixer_.mutex_);
    playing_ = false;
    cursor_ = 0.0;
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(mixer_.mutex_);
    return playing_;
}

float AudioSource::Time() const {
    std::lock_guard lock(mixer_.mutex_);
    return clip_ && clip_->sampleRate > 0 ? static_cast<float>(cursor_ / clip_->sampleRate) : 0.0f;
}

}  // namespace engine
