#pragma once

// FingerInput: this frame's fingers for all game code.

#include "input/Finger.h"
#include "input/FingerManagerState.h"
#include "input/FingerSource.h"

namespace kel {

class FingerManagerMono;

// This frame's fingers for all game code. On a mobile platform the touches are read by finger id;
// elsewhere the mouse finger answers for every id. Overrides made here last until the next per-frame
// update; that is how a tutorial swallows or replaces the player's input for the rest of the frame.
class FingerInput {
public:
    static Finger Default() { return GetById(0); }
    static Finger GetById(int fingerId);
    static void SetDefault(const Finger& finger) { SetById(finger, 0); }
    static void SetById(const Finger& finger, int fingerId);
    static void ResetAll();

    // The manager that runs the per-frame update, nullptr before it is created.
    static FingerManagerMono* data();

    // The records the per-frame update fills.
    static FingerManagerState& State();

    // The platform facts the records are built from; nullptr when none is installed.
    static void SetSource(const IFingerSource* source);
    static const IFingerSource* Source();
    static bool IsMobilePlatform();

    // The per-frame update over the installed source; nothing without one.
    static void Update();
};

}  // namespace kel
