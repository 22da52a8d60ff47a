#pragma once

// The peel ribbon's shape: one spiral turn, two vertices per step, rebuilt from the knife's touch points.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

struct PeelRibbon {
    // `length` vertices (negative counts as 0) from the first `length` points; vertices without a point
    // stay at the origin. Indices: 6 * length - 12 entries (both sides of each quad) when length > 3, none
    // otherwise; entries past the last whole quad stay 0.
    static void Build(std::int32_t length, std::span<const glm::vec3> points, float testAngle,
                      std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices);
};

}  // namespace game
