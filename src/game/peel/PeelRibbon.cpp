/*
 * Turns touch points into a ribbon mesh: a spiral whose radius grows by testAngle per step over
 * one full turn, with two vertices per step and triangles joining neighbouring steps on both
 * sides. Only a point's z is used, and it sets the vertex's x.
 */
#include "game/peel/PeelRibbon.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {

void PeelRibbon::Build(std::int32_t length, std::span<const glm::vec3> points, float testAngle,
                       std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) {
    const std::size_t count = static_cast<std::size_t>(std::max(length, 0));
    vertices.assign(count, glm::vec3(0.0f));
    // The last step's index: 6 vertices give h = 2, so steps 0, 1 and 2 at angles 0, pi and 2 pi.
    // Lengths 0 and 1 make it negative, and no step runs.
    const float h = (static_cast<float>(count) - 2.0f) * 0.5f;
    if (h >= 0.0f) {
        for (std::size_t c = 0; static_cast<float>(c) <= h; ++c) {
            const float step = static_cast<float>(c);
            // Two points make a ribbon of one step: there is no turn to divide.
            const float a = h > 0.0f ? step / h * glm::two_pi<float>() : 0.0f;
            const float y = testAngle * step * std::sin(a);
            const float z = testAngle * h - testAngle * step * std::cos(a);
            for (std::size_t side = 0; side < 2; ++side) {
                const std::size_t i = 2 * c + side;
                if (i >= count || i >= points.size()) continue;
                const float s = side == 0 ? -0.5f : 0.5f;
                vertices[i] = glm::vec3((points[i].z + s) * 0.5f, y, z);
            }
        }
    }
    indices.clear();
    if (count <= 3) return;
    // Length 5 gives 18 entries, but its one whole quad fills 12; the other 6 stay 0, triangles
    // without area.
    indices.resize(6 * count - 12, 0);
    const std::size_t quads = (count - 2) / 2;
    for (std::size_t k = 0; k < quads; ++k) {
        const auto d = static_cast<std::uint32_t>(3 + 2 * k);
        const std::uint32_t quad[12] = {d - 2, d - 3, d - 1, d - 2, d - 1, d,
                                        d - 3, d - 2, d - 1, d - 1, d - 2, d};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(12 * k));
    }
}

}  // namespace game
