/*
 * Turns one frame's finger movement, measured in inches, into a direction along the larger axis.
 * The detector remembers between calls whether it is done and what it last reported.
 */
#include "input/SwipeDetector.h"

#include <cmath>

namespace kel {

SwipeDetector SwipeDetector::New(bool detectSwipeOnce, float thresholdInInch) {
    SwipeDetector detector;
    detector.detectSwipeOnce = detectSwipeOnce;
    detector.thresholdInInch = thresholdInInch;
    detector.done = false;
    detector.lastSwipeDirection = SwipeDirection::None;
    return detector;
}

SwipeDirection SwipeDetector::DetectSwipe(const Finger& finger) {
    // Must come before the check of done, or a new press could not rearm the once-only mode.
    if (finger.downThisFrame && !finger.onUI) done = false;
    if (!finger.down || finger.inputStartedOnUI || done) return SwipeDirection::None;

    const glm::vec2 d = (finger.pos - finger.oldPos) / Finger::DPI();
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    // With a threshold of 0.1, d = (-0.3, 0.2) passes and gives Left; equal distances go to the
    // vertical axis.
    if (!(ax > thresholdInInch) && !(ay > thresholdInInch)) return SwipeDirection::None;

    SwipeDirection direction;
    if (ax > ay)
        direction = d.x < 0.0f ? SwipeDirection::Left : SwipeDirection::Right;
    else
        direction = d.y < 0.0f ? SwipeDirection::Down : SwipeDirection::Up;

    if (detectSwipeOnce) {
        done = true;
        return direction;
    }
    // Left, Left, Up in successive frames reports Left, None, Up.
    if (direction == lastSwipeDirection) return SwipeDirection::None;
    lastSwipeDirection = direction;
    return direction;
}

}  // namespace kel
