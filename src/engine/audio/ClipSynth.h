#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sounds made in code, so the game has its voices without shipping sound files.
namespace ClipSynth {

// A short, dry click (about 40 ms).
std::shared_ptr<AudioClip> Tap(int sampleRate = 48000);
// A dog-like "wuf" (about 0.3 s): a harmonic voice whose pitch rises and falls, with breathy shaped noise.
// Different seeds give slightly different barks.
std::shared_ptr<AudioClip> Bark(int sampleRate = 48000, std::uint32_t seed = 1);

}  // namespace ClipSynth

}  // namespace engine
