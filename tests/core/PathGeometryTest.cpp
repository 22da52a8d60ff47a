#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "core/LineMath.h"
#include "core/PathMath2D.h"

namespace {

using kel::LineMath;
using kel::PathMath2D;
using kel::PathWalker2D;

void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-5f);
}
void ExpectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-5f);
}

TEST(LineMath, ProjectsOntoLinesAndSegments) {
    struct Case {
        glm::vec3 point, line, segment;
    };
    const glm::vec3 p1(0, 0, 0), p2(2, 0, 0);
    const Case cases[] = {
        {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}},    // between the ends
        {{5, 1, 0}, {5, 0, 0}, {2, 0, 0}},    // beyond the second point
        {{-3, 2, 7}, {-3, 0, 0}, {0, 0, 0}},  // before the first point
        {{2, 4, 0}, {2, 0, 0}, {2, 0, 0}},    // exactly over an end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        ExpectNear(LineMath::GetClosestPointOnLine(c.point, p1, p2), c.line);
        ExpectNear(LineMath::GetClosestPointOnLineSegment(c.point, p1, p2), c.segment);
    }
    // A point as far from both ends and outside the segment (a zero-length one) gets the second end.
    const glm::vec3 a(1, 0, 0), b(1, 0, 0);
    EXPECT_EQ(LineMath::GetClosestPointOnLineSegment({1, 3, 0}, a, b), b);
    // Degenerate line: the point itself, not NaN.
    EXPECT_EQ(LineMath::GetClosestPointOnLine({4, 4, 4}, a, b), a);
    // Slanted line, the dog's case: the line through a start point along its walking direction.
    ExpectNear(LineMath::GetClosestPointOnLine({1.2f, 0, 3.1f}, {1, 0, 0}, {1, 0, 1}), {1, 0, 3.1f});
}

TEST(LineMath, TieOutsideTheSegmentGoesToTheSecondEnd) {
    // The projection falls on an end exactly: (p1 - c).(p2 - c) is 0, not < 0; equal squared distances.
    const glm::vec3 p1(0, 0, 0), p2(0, 0, 0);
    EXPECT_EQ(LineMath::GetClosestPointOnLineSegment({0, 1, 0}, p1, p2), p2);
    // Nearer first end strictly wins.
    EXPECT_EQ(LineMath::GetClosestPointOnLineSegment({-1, 1, 0}, {0, 0, 0}, {2, 0, 0}), glm::vec3(0, 0, 0));
}

const std::vector<glm::vec2> kElbow = {{0, 0}, {10, 0}, {10, 10}};

TEST(PathMath2D, WalksByArcLengthAcrossSegments) {
    PathWalker2D w = PathMath2D::GetStartWalker(kElbow);
    EXPECT_EQ(w.currentIdx, 0);
    EXPECT_EQ(w.currentDistanceToIdx, 0.0f);
    EXPECT_EQ(w.currentPosition, glm::vec2(0, 0));

    EXPECT_FALSE(PathMath2D::Walk(kElbow, w, 15));
    EXPECT_EQ(w.currentIdx, 1);
    EXPECT_NEAR(w.currentDistanceToIdx, 5, 1e-5f);
    ExpectNear(w.currentPosition, {10, 5});

    EXPECT_TRUE(PathMath2D::Walk(kElbow, w, 10));
    EXPECT_EQ(w.currentIdx, 1);
    EXPECT_NEAR(w.currentDistanceToIdx, 10, 1e-5f);
    EXPECT_EQ(w.currentPosition, glm::vec2(10, 10));
    // At the end it stays at the end.
    EXPECT_TRUE(PathMath2D::Walk(kElbow, w, 0.5f));
    EXPECT_EQ(w.currentPosition, glm::vec2(10, 10));

    // Exactly onto a joint moves on to the next segment.
    w = PathMath2D::GetStartWalker(kElbow);
    EXPECT_FALSE(PathMath2D::Walk(kElbow, w, 10));
    EXPECT_EQ(w.currentIdx, 1);
    EXPECT_EQ(w.currentDistanceToIdx, 0.0f);

    // Backwards stays on the segment and extrapolates before its start.
    EXPECT_FALSE(PathMath2D::Walk(kElbow, w, -3));
    EXPECT_EQ(w.currentIdx, 1);
    EXPECT_NEAR(w.currentDistanceToIdx, -3, 1e-5f);
    ExpectNear(w.currentPosition, {10, -3});
}

TEST(PathMath2D, LengthsAndSignedDistances) {
    EXPECT_NEAR(PathMath2D::GetLength(kElbow), 20, 1e-5f);
    EXPECT_NEAR(PathMath2D::GetSegmentLength(kElbow, 1), 10, 1e-5f);
    EXPECT_THROW(PathMath2D::GetSegmentLength(kElbow, 2), std::out_of_range);

    PathWalker2D at3 = PathMath2D::GetStartWalker(kElbow);
    PathMath2D::Walk(kElbow, at3, 3);
    PathWalker2D at12 = PathMath2D::GetStartWalker(kElbow);
    PathMath2D::Walk(kElbow, at12, 12);
    EXPECT_NEAR(PathMath2D::GetSignedDistance(kElbow, at3, at12), -9, 1e-5f);
    EXPECT_NEAR(PathMath2D::GetSignedDistance(kElbow, at12, at3), 9, 1e-5f);
    PathWalker2D at7 = PathMath2D::GetStartWalker(kElbow);
    PathMath2D::Walk(kElbow, at7, 7);
    EXPECT_NEAR(PathMath2D::GetSignedDistance(kElbow, at3, at7), -4, 1e-5f);  // same segment

    // Three segments apart, through a middle one.
    const std::array<glm::vec2, 4> zig = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 2), glm::vec2(4, 2)};
    PathWalker2D a = PathMath2D::GetStartWalker(zig);
    PathMath2D::Walk(zig, a, 0.5f);
    PathWalker2D b = PathMath2D::GetStartWalker(zig);
    PathMath2D::Walk(zig, b, 5.0f);
    EXPECT_EQ(b.currentIdx, 2);
    EXPECT_NEAR(PathMath2D::GetSignedDistance(zig, b, a), 4.5f, 1e-5f);
}

TEST(PathMath2D, ClosestPointOnPath) {
    struct Case {
        glm::vec2 pos;
        int idx;
        glm::vec2 point;
        float distance;
    };
    const Case cases[] = {
        {{12, 5}, 1, {10, 5}, 5},    {{4, -3}, 0, {4, 0}, 4},    {{-5, -5}, 0, {0, 0}, 0},
        {{20, 20}, 1, {10, 10}, 10}, {{11, -1}, 0, {10, 0}, 10},  // the joint: both segments tie, the first
                                                                  // wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        const PathWalker2D w = PathMath2D::GetClosestPointOnPath(kElbow, c.pos);
        EXPECT_EQ(w.currentIdx, c.idx);
        ExpectNear(w.currentPosition, c.point);
        EXPECT_NEAR(w.currentDistanceToIdx, c.distance, 1e-5f);
    }
    // Works on any indexable list, e.g. a span over the caller's storage.
    const std::span<const glm::vec2> view(kElbow);
    EXPECT_EQ(PathMath2D::GetClosestPointOnPath(view, {12, 5}).currentIdx, 1);
}

TEST(PathMath2D, DegeneratePathsAndCursors) {
    const std::vector<glm::vec2> one = {{1, 1}};
    EXPECT_THROW(PathMath2D::GetStartWalker(one), std::invalid_argument);
    EXPECT_THROW(PathMath2D::GetClosestPointOnPath(one, {0, 0}), std::invalid_argument);
    EXPECT_EQ(PathMath2D::GetLength(one), 0.0f);
    PathWalker2D w;
    w.currentIdx = 5;
    EXPECT_THROW(PathMath2D::Walk(kElbow, w, 1), std::out_of_range);

    // A repeated point makes a zero-length segment: walking over it stays finite.
    const std::vector<glm::vec2> stutter = {{0, 0}, {0, 0}, {3, 0}};
    w = PathMath2D::GetStartWalker(stutter);
    EXPECT_FALSE(PathMath2D::Walk(stutter, w, 1));
    EXPECT_EQ(w.currentIdx, 1);
    ExpectNear(w.currentPosition, {1, 0});
    w = PathMath2D::GetStartWalker(stutter);
    EXPECT_FALSE(PathMath2D::Walk(stutter, w, -1));
    EXPECT_TRUE(std::isfinite(w.currentPosition.x));

    // A NaN finger never yields segment -1.
    const PathWalker2D nan = PathMath2D::GetClosestPointOnPath(kElbow, {std::nanf(""), 0});
    EXPECT_EQ(nan.currentIdx, 0);
}

}  // namespace
