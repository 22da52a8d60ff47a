// 2D shapes in drawable pixels: the rectangle type, the built-in shapes, and their outlines as points for a
// triangle fan around the rectangle's centre. Pure maths, no GL.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A rectangle in drawable pixels; (x, y) is its bottom-left corner, y grows upwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Built-in 2D shapes: the rectangle itself, the ellipse inscribed in it, or a rectangle with rounded corners.
enum class Shape2D { Rectangle, Ellipse, RoundedRectangle };

// Each outline replaces `points` (reused, so steady frames do not allocate) with a closed path around the
// rectangle's centre, the last point on the first, for a fan from the centre. A rectangle without area gives
// no points.

// The inscribed ellipse: kEllipseSegments + 1 points, counter-clockwise from the right.
inline constexpr int kEllipseSegments = 64;
void EllipseOutline(const Rect& rect, std::vector<glm::vec2>& points);

// A rounded rectangle: four quarter arcs of kCornerSteps segments each, counter-clockwise from the bottom
// right, and the first point again (4 * (kCornerSteps + 1) + 1 points). The radius is clamped to 0 .. half
// the shorter side.
inline constexpr int kCornerSteps = 8;
void RoundedRectangleOutline(const Rect& rect, float cornerRadius, std::vector<glm::vec2>& points);

// A radial fill's wedge boundary: from startDegrees (counter-clockwise from the right) through fillAmount
// (clamped to 0..1) of a full turn, clockwise or not, on the rectangle (with a point exactly at each corner
// passed, so the cut is straight) or on its ellipse (any shape other than Ellipse is the rectangle). The
// fan's centre closes it; an empty fill gives no points.
inline constexpr int kRadialSegments = 96;
void RadialFillOutline(const Rect& rect, float fillAmount, Shape2D shape, bool clockwise, float startDegrees,
                       std::vector<glm::vec2>& points);

}  // namespace engine
