#pragma once

// FingerManagerState: the finger records of the current frame and the last state of every touch.

#include <vector>

#include "input/Finger.h"
#include "input/FingerSource.h"

namespace kel {

// The finger records of the current frame and the last state of every touch, rebuilt once per frame.
class FingerManagerState {
public:
    static constexpr int InitialNumberOfTrackedFingers = 10;

    // The inputs of one pointer in one frame.
    struct Events {
        bool downThisFrame = false;
        bool upThisFrame = false;
        bool onUI = false;
    };

    // Last state of every touch, by finger id.
    std::vector<Finger> fingerIdToOld = std::vector<Finger>(InitialNumberOfTrackedFingers);
    // This frame's touches in the platform's order; entries 0 .. fingerCount-1 are valid.
    std::vector<Finger> fingers = std::vector<Finger>(InitialNumberOfTrackedFingers);
    Finger mouseOld;
    Finger mouse;
    int fingerCount = 0;

    // The per-frame update: the mouse finger, then every touch. Tables grow only when a touch count or a
    // finger id does not fit, to twice what is needed.
    void Update(const IFingerSource& source);

    // The record that follows oldState given this frame's position and events; the duration grows by
    // the frame's game time.
    static Finger GetFingerState(const Finger& oldState, const glm::vec2& screenPos, const Events& events);

    // Ids that index the table: not negative, and small enough to double.
    static bool IsTrackableId(int fingerId);

private:
    void FitId(int fingerId);
};

}  // namespace kel
