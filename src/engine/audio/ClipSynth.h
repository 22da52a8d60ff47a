#pragma once

// ClipSynth: the game's sounds made in code (tap, bark, button, jingle).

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
// A soft, round button press (about 60 ms): a low pop under a quick falling tone.
std::shared_ptr<AudioClip> Button(int sampleRate = 48000);
// A bright win phrase (about 0.9 s): a rising major arpeggio of bell-like notes ending on a held octave.
std::shared_ptr<AudioClip> Jingle(int sampleRate = 48000);

}  // namespace ClipSynth

}  // namespace engine
