// The 2D shape outlines as a fan from the rectangle's centre: point counts, closure, winding, the area the
// fan covers, and degenerate rectangles, radii and fills. No GL.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Shape2D.h"

namespace engine {
namespace {

// Twice the signed area the fan around centre covers: positive when counter-clockwise.
float FanArea(const glm::vec2& centre, const std::vector<glm::vec2>& points) {
    // Each step adds the cross product of two neighbouring points seen from the centre, which is
    // twice the signed area of their triangle; the half at the end turns the sum into the signed
    // area itself.
    float sum = 0.0f;
    // The last point is not joined back to the first, so an open outline counts only the sector it
    // sweeps and a closed one must repeat its first point. Writing i + 1 < size() rather than i <
    // size() - 1 keeps an empty vector from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a = points[i] - centre, b = points[i + 1] - centre;
        sum += a.x * b.y - a.y * b.x;
    }
    return sum * 0.5f;
}

// Points on the outline lie right on the rectangle's edges, where float rounding can push them
// slightly out, so the bounds are widened by eps on all four sides.
bool Inside(const Rect& r, const glm::vec2& p, float eps = 1e-3f) {
    return p.x >= r.x - eps && p.x <= r.x + r.width + eps && p.y >= r.y - eps && p.y <= r.y + r.height + eps;
}

bool Has(const std::vector<glm::vec2>& points, const glm::vec2& p) {
    for (const glm::vec2& q : points)
        if (glm::length(q - p) < 1e-3f) return true;
    return false;
}

// Each row of the table builds its outline at once through add, and one loop then runs the same
// checks on the rows. The sign of the expected area also tests the winding, so a clockwise fill
// needs a negative area.
TEST(Shape2D, OutlinesAreClosedFansOfTheExpectedSizeAndArea) {
    constexpr float pi = std::numbers::pi_v<float>;
    const Rect rect{10, 20, 200, 100};
    struct Case {
        std::string name;
        std::vector<glm::vec2> points;
        size_t count;  // 0: at least kRadialSegments + 1
        bool closed;   // the last point is the first
        float area;    // signed: counter-clockwise positive
    };
    std::vector<Case> cases;
    // The fill parameter is auto because every lambda passed in has its own type. It writes
    // straight into the case's points before the case is moved into the table.
    auto add = [&](std::string name, auto fill, size_t count, bool closed, float area) {
        Case c{std::move(name), {}, count, closed, area};
        fill(c.points);
        cases.push_back(std::move(c));
    };
    // Four corner arcs of kCornerSteps + 1 points, plus one point that repeats the first to close
    // the outline. The count stays the same at radius 0, where the points of an arc fall together.
    const size_t rounded = 4 * (kCornerSteps + 1) + 1;
    add(
        "ellipse", [&](auto& p) { EllipseOutline(rect, p); }, kEllipseSegments + 1, true, pi * 100 * 50);
    // Rounding a corner removes an r by r square and gives back a quarter disc, so four corners
    // lose (4 - pi) * r * r. For r = 20 that is about 343, leaving about 19657 of 20000.
    add(
        "rounded r=20", [&](auto& p) { RoundedRectangleOutline(rect, 20, p); }, rounded, true,
        200 * 100 - (4 - pi) * 400);
    add(
        "rounded r=0 is the rectangle", [&](auto& p) { RoundedRectangleOutline(rect, 0, p); }, rounded, true,
        200 * 100);
    add(
        "rounded r<0 is the rectangle", [&](auto& p) { RoundedRectangleOutline(rect, -5, p); }, rounded, true,
        200 * 100);
    // The short side is 100, so 500 becomes 50 and the lost area uses 50 * 50 = 2500.
    add(
        "rounded r clamped to half the short side", [&](auto& p) { RoundedRectangleOutline(rect, 500, p); },
        rounded, true, 200 * 100 - (4 - pi) * 2500);
    // Count 0 asks only for a minimum, because a rectangle's corners can add points to the regular
    // radial steps.
    add(
        "radial full rectangle, clockwise",
        [&](auto& p) { RadialFillOutline(rect, 1, Shape2D::Rectangle, true, 90, p); }, 0, true, -200 * 100);
    add(
        "radial over-full is full",
        [&](auto& p) { RadialFillOutline(rect, 7, Shape2D::Rectangle, true, 90, p); }, 0, true, -200 * 100);
    add(
        "radial full ellipse, counter-clockwise",
        [&](auto& p) { RadialFillOutline(rect, 1, Shape2D::Ellipse, false, 0, p); }, kRadialSegments + 1,
        true, pi * 100 * 50);
    add(
        "radial half rectangle, counter-clockwise",
        [&](auto& p) { RadialFillOutline(rect, 0.5f, Shape2D::Rectangle, false, 90, p); }, 0, false,
        200 * 100 / 2);
    // A quarter clockwise from angle 0 runs from the right edge's middle to the bottom edge's
    // middle and covers one 100 by 50 quadrant, 5000. Rounded corners would make it smaller.
    add(
        "radial quarter, a rounded shape taken as the rectangle",
        [&](auto& p) { RadialFillOutline(rect, 0.25f, Shape2D::RoundedRectangle, true, 0, p); }, 0, false,
        -200 * 100 / 4);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to be an ASSERT, since front() and back() below are undefined on an empty
        // vector.
        ASSERT_GE(c.points.size(), 2u);
        if (c.count) {
            EXPECT_EQ(c.points.size(), c.count);
        } else {
            EXPECT_GE(c.points.size(), static_cast<size_t>(kRadialSegments + 1));
        }
        // Closure is tested only where it is expected; for partial fills the area check tells how
        // far the outline goes.
        if (c.closed) {
            EXPECT_LT(glm::length(c.points.back() - c.points.front()), 1e-3f);
        }
        for (const glm::vec2& p : c.points) ASSERT_TRUE(Inside(rect, p)) << p.x << ", " << p.y;
        // Within 0.5 %: the sampled ellipse and arcs fall a little short of the true curve.
        EXPECT_NEAR(FanArea(rect.Center(), c.points), c.area, std::abs(c.area) * 0.005f);
    }
}

// A fan with no point at a corner would cut straight across it and lose area, so the corners that
// the sweep passes must be points of the outline.
TEST(Shape2D, RadialFillOnARectangleStartsWhereAskedAndIsCutAtTheCorners) {
    const Rect rect{0, 0, 200, 100};
    std::vector<glm::vec2> p;
    RadialFillOutline(rect, 1, Shape2D::Rectangle, true, 90, p);
    EXPECT_LT(glm::length(p.front() - glm::vec2(100, 100)), 1e-3f) << "from the top centre";
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(200, 100), glm::vec2(0, 100)})
        EXPECT_TRUE(Has(p, corner)) << corner.x << ", " << corner.y;
    // A quarter clockwise from the top on a 2:1 rectangle ends at the right edge's middle, past one corner.
    RadialFillOutline(rect, 0.25f, Shape2D::Rectangle, true, 90, p);
    EXPECT_LT(glm::length(p.back() - glm::vec2(200, 50)), 1e-3f);
    EXPECT_TRUE(Has(p, {200, 100}));
    // The opposite corner is not reached by a quarter, and its absence also shows that the points
    // of the full fill above were replaced.
    EXPECT_FALSE(Has(p, {200, 0}));
}

TEST(Shape2D, RectanglesWithoutAreaAndEmptyFillsGiveNoPoints) {
    std::vector<glm::vec2> p{{1, 1}};  // stale points are replaced
    // Zero width, zero height and negative width, one rectangle for each way to have no area.
    for (const Rect& r : {Rect{0, 0, 0, 10}, Rect{0, 0, 10, 0}, Rect{0, 0, -5, 10}}) {
        EllipseOutline(r, p);
        EXPECT_TRUE(p.empty());
        RoundedRectangleOutline(r, 2, p);
        EXPECT_TRUE(p.empty());
        RadialFillOutline(r, 1, Shape2D::Ellipse, true, 90, p);
        EXPECT_TRUE(p.empty());
    }
    for (float fill : {0.0f, -1.0f}) {
        RadialFillOutline({0, 0, 10, 10}, fill, Shape2D::Rectangle, true, 90, p);
        EXPECT_TRUE(p.empty()) << fill;
    }
}

}  // namespace
}  // namespace engine
