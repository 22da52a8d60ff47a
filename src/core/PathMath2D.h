#pragma once

// PathMath2D: lengths of 2D polylines and walkers that move along them.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/LineMath.h"
#include "core/PathWalker2D.h"

namespace kel {

// Any indexable list of 2D points: std::vector<glm::vec2>, std::span, std::array, ...
template <class P>
concept Path2D = requires(const P& p, std::size_t i) {
    { p.size() } -> std::convertible_to<std::size_t>;
    { p[i] } -> std::convertible_to<glm::vec2>;
};

// A list of 2D points as a polyline, walked by arc length. Works on the caller's list in place and
// allocates nothing.
struct PathMath2D {
    template <Path2D P>
    static PathWalker2D GetStartWalker(const P& path) {
        RequireSegments(path);
        return PathWalker2D{0, 0.0f, path[0]};
    }

    template <Path2D P>
    static float GetSegmentLength(const P& path, std::int32_t idx) {
        if (idx < 0 || static_cast<std::size_t>(idx) + 1 >= path.size())
            throw std::out_of_range("PathMath2D::GetSegmentLength: expected a segment of a path of " +
                                    std::to_string(path.size()) + " points, got " + std::to_string(idx));
        return glm::distance(glm::vec2(path[idx]), glm::vec2(path[idx + 1]));
    }

    template <Path2D P>
    static float GetLength(const P& path) {
        float length = 0.0f;
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            length += glm::distance(glm::vec2(path[i]), glm::vec2(path[i + 1]));
        return length;
    }

    // Moves the cursor forward by movement along the path; true when it reached the end. A negative
    // movement moves back along the current segment only, extrapolating before its start.
    template <Path2D P>
    static bool Walk(const P& path, PathWalker2D& pathWalker, float movement) {
        RequireSegments(path);
        const auto last = static_cast<std::int32_t>(path.size()) - 1;
        if (pathWalker.currentIdx < 0 || pathWalker.currentIdx >= last)
            throw std::out_of_range("PathMath2D::Walk: expected a walker on a segment of a path of " +
                                    std::to_string(path.size()) + " points, got segment " +
                                    std::to_string(pathWalker.currentIdx));
        float a = pathWalker.currentDistanceToIdx + movement;
        std::int32_t idx = pathWalker.currentIdx;
        while (idx < last) {
            const glm::vec2 start = path[idx];
            const glm::vec2 d = glm::vec2(path[idx + 1]) - start;
            const float length = glm::length(d);
            if (a < length) {
                // A zero-length segment has no direction; the cursor stays on its point.
                const glm::vec2 unit = length > 0.0f ? d / length : glm::vec2(0.0f);
                pathWalker.currentIdx = idx;
                pathWalker.currentDistanceToIdx = a;
                pathWalker.currentPosition = start + unit * a;
                return false;
            }
            a -= length;
            ++idx;
        }
        pathWalker.currentIdx = last - 1;
        pathWalker.currentPosition = path[last];
        pathWalker.currentDistanceToIdx = GetSegmentLength(path, last - 1);
        return true;
    }

    // Arc-length position of p1 minus that of p2.
    template <Path2D P>
    static float GetSignedDistance(const P& path, const PathWalker2D& p1, const PathWalker2D& p2) {
        if (p1.currentIdx == p2.currentIdx) return p1.currentDistanceToIdx - p2.currentDistanceToIdx;
        const bool p1Low = p1.currentIdx < p2.currentIdx;
        const PathWalker2D& low = p1Low ? p1 : p2;
        const PathWalker2D& high = p1Low ? p2 : p1;
        float s = 0.0f;
        for (std::int32_t i = low.currentIdx; i < high.currentIdx; ++i) s += GetSegmentLength(path, i);
        const float d = s - low.currentDistanceToIdx + high.currentDistanceToIdx;
        return p1Low ? -d : d;
    }

    // The cursor at the point of the path nearest to pos; the first segment wins ties.
    template <Path2D P>
    static PathWalker2D GetClosestPointOnPath(const P& path, glm::vec2 pos) {
        RequireSegments(path);
        float best = std::numeric_limits<float>::max();
        std::int32_t bestIdx = -1;
        glm::vec2 bestPoint(0.0f);
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const glm::vec2 a = path[i];
            const glm::vec2 b = path[i + 1];
            const glm::vec3 q3 = LineMath::GetClosestPointOnLineSegment(
                glm::vec3(pos, 0.0f), glm::vec3(a, 0.0f), glm::vec3(b, 0.0f));
            const glm::vec2 q(q3.x, q3.y);
            const glm::vec2 diff = pos - q;
            const float dist = glm::dot(diff, diff);
            if (dist < best) {
                best = dist;
                bestIdx = static_cast<std::int32_t>(i);
                bestPoint = q;
            }
        }
        // Only a NaN position finds no segment; answer with the start rather than index -1.
        if (bestIdx < 0) return GetStartWalker(path);
        return PathWalker2D{bestIdx, glm::distance(glm::vec2(path[bestIdx]), bestPoint), bestPoint};
    }

private:
    template <Path2D P>
    static void RequireSegments(const P& path) {
        if (path.size() < 2)
            throw std::invalid_argument("PathMath2D: expected a path of at least 2 points, got " +
                                        std::to_string(path.size()));
    }
};

}  // namespace kel
