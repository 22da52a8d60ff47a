#pragma once

// PathWalker2D: a position on a 2D polyline, as a segment and a distance along it.

#include <cstdint>

#include <glm/vec2.hpp>

namespace kel {

// A position on a polyline: segment currentIdx runs from point currentIdx to point currentIdx + 1.
struct PathWalker2D {
    std::int32_t currentIdx = 0;
    float currentDistanceToIdx = 0.0f;
    glm::vec2 currentPosition{0.0f};
};

}  // namespace kel
