/*
 * Builds curved flights for the tween runner and evaluates them. UIMoveCurved places two control
 * points beside the straight path, bounded by the container's world corners, and hands the runner
 * an interpolation that holds the four points. Its Update then asks GetPoint for the position at a
 * given t. The random overload just draws two side factors and passes them on.
 */
#include "ui/UICurvedMovement.h"

#include <algorithm>
#include <memory>
#include <random>

#include <glm/geometric.hpp>

namespace kel {

namespace {
std::mt19937& Random() {
    // The fixed seed repeats the same sequence in each run. The generator is shared, so a curve
    // depends on how many were drawn before it.
    static std::mt19937 generator{20240611u};
    return generator;
}
}  // namespace

void UICurvedMovementInterpolation::Update(TweenState& state, float t) {
    const glm::vec2 p = GetPoint(startPosRectWorld, midPosRectWorld1, midPosRectWorld2, endPosRectWorld, t);
    state.pos.x = p.x;
    state.pos.y = p.y;
}

glm::vec2 UICurvedMovementInterpolation::GetPoint(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3,
                                                  float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // The weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}

// The result refers to the shared buffer and is overwritten by the next call, so copy it to keep
// it.
const std::array<glm::vec3, 4>& UICurvedMovementExtensions::GetWorldCorners(
    const engine::RectTransform& rect) {
    const engine::UIRect r = rect.GetRect();
    corners_[0] = rect.TransformPoint({r.x, r.y, 0.0f});
    corners_[1] = rect.TransformPoint({r.x, r.y + r.height, 0.0f});
    corners_[2] = rect.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners_[3] = rect.TransformPoint({r.x + r.width, r.y, 0.0f});
    return corners_;
}

TweenRunner& UICurvedMovementExtensions::UIMoveCurved(TweenRunner& tweenRunner, float duration,
                                                      const engine::RectTransform& parentRectTransform,
                                                      glm::vec2 startPos, glm::vec2 endPos) {
    std::uniform_real_distribution<float> side(-1.0f, 1.0f);
    // Two statements fix the order of the draws; as call arguments their order would be
    // unspecified.
    const float side1 = side(Random());
    const float side2 = side(Random());
    return UIMoveCurved(tweenRunner, duration, parentRectTransform, startPos, endPos, side1, side2);
}

TweenRunner& UICurvedMovementExtensions::UIMoveCurved(TweenRunner& tweenRunner, float duration,
                                                      const engine::RectTransform& parentRectTransform,
                                                      glm::vec2 startPos, glm::vec2 endPos, float side1,
                                                      float side2) {
    const glm::vec2 path = endPos - startPos;
    glm::vec2 n{-path.y, path.x};
    const float length = glm::length(n);
    // A start and end in the same place give no direction; the zero normal avoids a division by
    // zero and leaves out the sideways push.
    n = length > 1e-5f ? n / length : glm::vec2(0.0f);

    const std::array<glm::vec3, 4>& c = GetWorldCorners(parentRectTransform);
    glm::vec2 lo{c[0].x, c[0].y};
    glm::vec2 hi = lo;
    // Under rotation or a negative scale the first corner need not be the lowest, so the bounds
    // are gathered from all four.
    for (const glm::vec3& corner : c) {
        lo = glm::min(lo, glm::vec2(corner.x, corner.y));
        hi = glm::max(hi, glm::vec2(corner.x, corner.y));
    }
    const float w = n.x * (hi.x - lo.x) + n.y * (hi.y - lo.y);
    // For a path of (100, 0), n is (0, 1) and w is the container's height. With a height of 600
    // and side1 at 0.5, mid1 is startPos + (25, 300) before clamping.
    const glm::vec2 mid1 = glm::clamp(startPos + path * 0.25f + n * (w * side1), lo, hi);
    const glm::vec2 mid2 = glm::clamp(startPos + path * 0.75f + n * (w * side2), lo, hi);
    tweenRunner.AddInterpolation(
        duration, std::make_shared<UICurvedMovementInterpolation>(startPos, mid1, mid2, endPos));
    return tweenRunner;
}

}  // namespace kel
