/*
 * Quadratic ease-out: at 0.5 the rest is 0.5, giving 0.75.
 */
#include "tween/Easing.h"

namespace kel {

float Easing::SmoothStop2(float normalizedTime) {
    float rest = 1.0f - normalizedTime;
    return 1.0f - rest * rest;
}

}  // namespace kel
