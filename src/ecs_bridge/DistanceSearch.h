#pragma once

// Nearest and farthest entity of a filter by world position.

#include <functional>

#include <glm/vec3.hpp>

#include "ecs/Entity.h"

namespace kel {

class Filter;

struct DistanceSearchResult {
    Entity entity = Entity::Null;
    float distance = 0.0f;
};

using DistanceFunc = std::function<float(const glm::vec3& pos, Entity e1)>;

// Nearest and farthest entity of a filter by world position (the filter gains TransformComp). Ties keep
// the entity met first; with no match the result is Entity::Null with the start distance (the largest
// finite float, negated for the farthest).
DistanceSearchResult GetClosestEntity(Filter filter, const glm::vec3& pos);
DistanceSearchResult GetFarthestEntity(Filter filter, const glm::vec3& pos);
// Nearest by a distance of the caller's; the filter is used as it is.
DistanceSearchResult GetClosestEntity(Filter filter, const glm::vec3& pos, const DistanceFunc& distanceFunc);

}  // namespace kel
