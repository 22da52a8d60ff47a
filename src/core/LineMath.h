#pragma once

// LineMath: projections of a point onto a line or a segment.

#include <glm/vec3.hpp>

namespace kel {

// Projections of a point onto a line or a segment.
struct LineMath {
    // On the infinite line through lineP1 and lineP2; lineP1 when the two points coincide.
    static glm::vec3 GetClosestPointOnLine(glm::vec3 point, glm::vec3 lineP1, glm::vec3 lineP2);
    // On the segment; outside it, the nearer end (lineP2 on a tie).
    static glm::vec3 GetClosestPointOnLineSegment(glm::vec3 point, glm::vec3 lineP1, glm::vec3 lineP2);
};

}  // namespace kel
