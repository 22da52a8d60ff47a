#pragma once

// Vibration: the game's front to the device's haptics.

#include "core/Timer.h"
#include "save/DataEntry.h"

namespace game {

enum class HapticType { LightImpact, MediumImpact, HeavyImpact };

// The game's front to the haptics of the device. Desktop builds have no haptics: a request is counted and,
// in development mode, written to the log.
class Vibration {
public:
    static bool HapticOn() { return false; }
    static void PlayHaptic(HapticType type);
    static void PlayRepeatingHaptic(HapticType type, float deltaTime);

    static inline int requested = 0;  // haptics asked of the device this run
};

}  // namespace game
