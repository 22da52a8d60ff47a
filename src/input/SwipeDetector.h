#pragma once

// SwipeDetector: turns fast finger movement into a swipe direction.

#include "input/Finger.h"

namespace kel {

enum class SwipeDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4, NumberOfDirections = 5 };

// Turns fast finger movement into a direction: the finger must move more than thresholdInInch along one
// axis within a single frame. With detectSwipeOnce it reports at most one swipe per press; without, it
// reports every change of direction.
struct SwipeDetector {
    float thresholdInInch = 0.0f;
    bool detectSwipeOnce = false;
    bool done = false;
    SwipeDirection lastSwipeDirection = SwipeDirection::None;

    static SwipeDetector New(bool detectSwipeOnce, float thresholdInInch);

    // Call once per frame with the current finger.
    SwipeDirection DetectSwipe(const Finger& finger);
};

}  // namespace kel
