#pragma once

// SwipeResult: the direction a swipe detector reports.

#include <glm/vec2.hpp>

#include "input/SwipeDetector.h"

namespace kel {

struct SwipeResult {
    SwipeDirection swipeDirection = SwipeDirection::None;

    SwipeResult() = default;
    explicit SwipeResult(SwipeDirection direction) : swipeDirection(direction) {}

    // Screen y grows upwards: Up is (0, 1).
    glm::ivec2 DirVec2i() const;
};

}  // namespace kel
