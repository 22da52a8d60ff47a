// Outlines of the built-in 2D shapes, sampled for triangle fans.
#include "engine/render/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// Distance from the centre of a (half-size hw, hh) shape to its outline in direction (dx, dy), a unit vector.
float Reach(Shape2D shape, float hw, float hh, float dx, float dy) {
    // Solves (t*dx/hw)^2 + (t*dy/hh)^2 = 1 for t; hw and hh must be above zero, which the caller's
    // HasArea check ensures.
    if (shape == Shape2D::Ellipse) return 1.0f / std::sqrt((dx * dx) / (hw * hw) + (dy * dy) / (hh * hh));
    // Distances along the ray to the vertical and the horizontal edge; the nearer one is where it
    // leaves the rectangle. With hw = 2, hh = 1 and direction (0.6, 0.8) they are 3.33 and 1.25,
    // so the reach is 1.25. A ray almost parallel to an edge gets 1e30, which lets the other edge
    // win without a division by zero.
    float tx = std::abs(dx) > 1e-9f ? hw / std::abs(dx) : 1e30f;
    float ty = std::abs(dy) > 1e-9f ? hh / std::abs(dy) : 1e30f;
    return std::min(tx, ty);
}

bool HasArea(const Rect& rect) {
    return rect.width > 0 && rect.height > 0;
}

}  // namespace

void EllipseOutline(const Rect& rect, std::vector<glm::vec2>& points) {
    points.clear();
    if (!HasArea(rect)) return;
    const glm::vec2 centre = rect.Center();
    // The bound is inclusive so that the last sample, at a full turn, falls back on the first and
    // closes the fan.
    for (int i = 0; i <= kEllipseSegments; ++i) {
        float a = kTurn * static_cast<float>(i) / static_cast<float>(kEllipseSegments);
        points.push_back(centre + glm::vec2(std::cos(a) * rect.width, std::sin(a) * rect.height) * 0.5f);
    }
}

void RoundedRectangleOutline(const Rect& rect, float cornerRadius, std::vector<glm::vec2>& points) {
    points.clear();
    if (!HasArea(rect)) return;
    // A 100 x 40 rectangle with radius 30 gets 20, which turns its short sides into half circles.
    // Radius 0 puts all points of an arc on its corner, so the point count stays the same.
    float r = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // Corner centres, counter-clockwise from the bottom right, each with a quarter arc.
    const glm::vec2 corners[4] = {{rect.x + rect.width - r, rect.y + r},
                                  {rect.x + rect.width - r, rect.y + rect.height - r},
                                  {rect.x + r, rect.y + rect.height - r},
                                  {rect.x + r, rect.y + r}};
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kCornerSteps; ++i) {
            // The -1 starts corner 0 at -90 degrees and ends it at 0; corner 1 then runs from 0 to
            // 90, and so on. The straight sides need no points of their own, as the fan joins the
            // end of one arc to the start of the next.
            float a = kQuarter * (static_cast<float>(k) - 1.0f + static_cast<float>(i) / kCornerSteps);
            points.push_back(corners[k] + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    points.push_back(points.front());
}

void RadialFillOutline(const Rect& rect, float fillAmount, Shape2D shape, bool clockwise, float startDegrees,
                       std::vector<glm::vec2>& points) {
    points.clear();
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!HasArea(rect) || fillAmount <= 0.0f) return;
    const Shape2D outline = shape == Shape2D::Ellipse ? Shape2D::Ellipse : Shape2D::Rectangle;
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const glm::vec2 centre = rect.Center();
    const float start = startDegrees * (std::numbers::pi_v<float> / 180.0f);
    const float sweep = kTurn * fillAmount * (clockwise ? -1.0f : 1.0f);
    // Sample the outline finely, and exactly at the rectangle's corners, so the wedge is cut straight.
    auto add = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        points.push_back(centre + glm::vec2(dx, dy) * Reach(outline, hw, hh, dx, dy));
    };
    // Taken from the real half sizes, since the corners of a rectangle that is not square do not
    // lie at 45 degrees.
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    for (int i = 0; i <= kRadialSegments; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / kRadialSegments;
        add(a0);
        if (i == kRadialSegments || outline != Shape2D::Rectangle) continue;
        float a1 = start + sweep * static_cast<float>(i + 1) / kRadialSegments;
        // atan2 yields angles within half a turn of zero, while a0 and a1 can lie further out. Two
        // turns either way cover each corner for startDegrees from -540 to 540, even with a full
        // sweep.
        for (float c : cornerAngles)
            for (int turn = -2; turn <= 2; ++turn) {
                float ca = c + kTurn * static_cast<float>(turn);
                // The product is negative just when ca lies strictly between a0 and a1, whichever
                // way the sweep runs. A corner that coincides with a sample gives zero and is not
                // added twice.
                if ((ca - a0) * (ca - a1) < 0.0f) add(ca);
            }
    }
}

}  // namespace engine
