#pragma once

// UICurvedMovement: a tween step that flies along a Bezier curve in the screen plane.

#include <array>

#include <glm/vec2.hpp>

#include "engine/widgets/WidgetComponents.h"
#include "tween/IInterpolation.h"
#include "tween/TweenRunner.h"

namespace kel {

// A flight along a cubic Bezier curve in the screen plane (world x and y; z, rotation and scale unchanged).
class UICurvedMovementInterpolation : public IInterpolation {
public:
    UICurvedMovementInterpolation() = default;
    UICurvedMovementInterpolation(glm::vec2 start, glm::vec2 mid1, glm::vec2 mid2, glm::vec2 end)
        : startPosRectWorld(start), endPosRectWorld(end), midPosRectWorld1(mid1), midPosRectWorld2(mid2) {}

    glm::vec2 startPosRectWorld{0.0f};
    glm::vec2 endPosRectWorld{0.0f};
    glm::vec2 midPosRectWorld1{0.0f};
    glm::vec2 midPosRectWorld2{0.0f};

    void Update(TweenState& state, float t) override;

    // The Bezier point of p0..p3 at t, t clamped to [0, 1].
    static glm::vec2 GetPoint(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t);
};

struct UICurvedMovementExtensions {
    // Adds a flight of duration seconds from startPos to endPos (world x, y) to the runner: the two middle
    // points sit a quarter and three quarters along the way, pushed sideways by random amounts up to the
    // container's extent across the path and clamped into the container's rectangle. Returns the runner.
    static TweenRunner& UIMoveCurved(TweenRunner& tweenRunner, float duration,
                                     const engine::RectTransform& parentRectTransform, glm::vec2 startPos,
                                     glm::vec2 endPos);
    // The same with the two sideways amounts given (each a fraction of the extent, -1 to 1), for tests.
    static TweenRunner& UIMoveCurved(TweenRunner& tweenRunner, float duration,
                                     const engine::RectTransform& parentRectTransform, glm::vec2 startPos,
                                     glm::vec2 endPos, float side1, float side2);

    // The world corners of a rectangle transform (lower left, upper left, upper right, lower right) into
    // the shared four-entry buffer.
    static const std::array<glm::vec3, 4>& GetWorldCorners(const engine::RectTransform& rect);

private:
    static inline std::array<glm::vec3, 4> corners_{};
};

}  // namespace kel
