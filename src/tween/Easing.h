#pragma once

// Easing: the easing curves of tween steps (a smooth stop).

namespace kel {

struct Easing {
    // Decelerates to a stop: 1 - (1 - t)^2.
    static float SmoothStop2(float normalizedTime);
};

}  // namespace kel
