#pragma once

// Exact sweeps of a sphere against primitive shapes, in the shape's own frame. Each returns the distance
// along the unit direction at which the swept sphere first touches the shape, or a negative value for a
// miss. An origin already inside gives 0.

#include <glm/vec3.hpp>

namespace engine::shapecast {

float SweepSphere(glm::vec3 origin, glm::vec3 dir, float sweptRadius, glm::vec3 center, float radius);
// Capsule with the segment a..b and the given radius.
float SweepCapsule(glm::vec3 origin, glm::vec3 dir, float sweptRadius, glm::vec3 a, glm::vec3 b,
                   float radius);
// Box centred at the origin with half extents h.
float SweepBox(glm::vec3 origin, glm::vec3 dir, float sweptRadius, glm::vec3 h);

// Closest point of the box (centred at the origin, half extents h) to p.
glm::vec3 ClosestOnBox(glm::vec3 p, glm::vec3 h);
glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);

}  // namespace engine::shapecast
