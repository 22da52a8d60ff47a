/*
 * Finds the entity with the best distance in one linear pass over a filter, keeping a running best
 * that starts at the worst finite value. The two position searches share one template and differ
 * in start value and comparison; the third takes its distances from a callback.
 */
#include "ecs_bridge/DistanceSearch.h"

#include <limits>

#include <glm/geometric.hpp>

#include "ecs/Filter.h"
#include "ecs_bridge/TransformComp.h"

namespace kel {

namespace {
constexpr float kMax = std::numeric_limits<float>::max();

// The comparison must be strict: for the closest of 5, 3, 3 the best goes from kMax to 5 to the
// first 3, and the second 3 fails 3 < 3. A NaN distance fails either comparison and is passed
// over.
template <class Better>
DistanceSearchResult Search(Filter filter, const glm::vec3& pos, float start, Better better) {
    DistanceSearchResult result{Entity::Null, start};
    filter.For<TransformComp>([&](Entity e, TransformComp& t) {
        // An entity whose object is already freed has no position to compare.
        const engine::Transform* transform = t.transform.Get();
        if (transform == nullptr) return;
        const float d = glm::distance(transform->GetPosition(), pos);
        if (better(d, result.distance)) result = {e, d};
    });
    return result;
}
}  // namespace

DistanceSearchResult GetClosestEntity(Filter filter, const glm::vec3& pos) {
    return Search(filter, pos, kMax, [](float d, float best) { return d < best; });
}

// Distances are never negative, so even an entity exactly at pos (distance 0) beats the start of
// -kMax.
DistanceSearchResult GetFarthestEntity(Filter filter, const glm::vec3& pos) {
    return Search(filter, pos, -kMax, [](float d, float best) { return d > best; });
}

DistanceSearchResult GetClosestEntity(Filter filter, const glm::vec3& pos, const DistanceFunc& distanceFunc) {
    DistanceSearchResult result{Entity::Null, kMax};
    filter.For([&](Entity e) {
        const float d = distanceFunc(pos, e);
        if (d < result.distance) result = {e, d};
    });
    return result;
}

}  // namespace kel
