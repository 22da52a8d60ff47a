/*
 * Projects a point onto a line with dot products, then reuses that result for a segment by testing
 * whether it falls between the ends.
 */
#include "core/LineMath.h"

#include <glm/geometric.hpp>

namespace kel {

glm::vec3 LineMath::GetClosestPointOnLine(glm::vec3 point, glm::vec3 lineP1, glm::vec3 lineP2) {
    const glm::vec3 d = lineP2 - lineP1;
    const float dd = glm::dot(d, d);
    if (dd == 0.0f) return lineP1;  // no direction to project on
    const float t = glm::dot(point - lineP1, d) / dd;
    return lineP1 + t * d;
}

glm::vec3 LineMath::GetClosestPointOnLineSegment(glm::vec3 point, glm::vec3 lineP1, glm::vec3 lineP2) {
    const glm::vec3 c = GetClosestPointOnLine(point, lineP1, lineP2);
    // Vectors from a point between the ends to each end oppose each other, so their product is
    // negative.
    if (glm::dot(lineP1 - c, lineP2 - c) < 0.0f) return c;
    const glm::vec3 to1 = point - lineP1;
    const glm::vec3 to2 = point - lineP2;
    return glm::dot(to1, to1) < glm::dot(to2, to2) ? lineP1 : lineP2;
}

}  // namespace kel
