/*
 * Checks the camera's conversions between world points, screen points and rays, and its view
 * culling, against values worked out by hand. Screen points carry pixels counted from the
 * bottom-left in x and y and the depth along the view axis in z, and the round trips rely on that
 * depth being kept. Apart from the viewport check, the tests get their cameras from MakeCamera,
 * which fixes the lens and a 540 x 960 viewport and leaves projection and pose to the caller.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"

namespace engine {
namespace {

// Takes degrees, while glm's quaternion constructor expects radians. The x turn is applied first,
// then y, then z.
glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Sets the lens values of both projections, so one argument switches between them. The field of
// view is the full vertical angle, while the orthographic size is half the view height: 6 up and
// down, and 6 * 540 / 960 = 3.375 to each side.
Camera MakeCamera(Camera::Projection p, const glm::vec3& pos, const glm::quat& rot) {
    Camera c;
    c.projection = p;
    c.fieldOfView = 40.0f;
    c.orthographicSize = 6.0f;
    c.SetViewport(540, 960);
    c.SetPose(pos, rot);
    return c;
}

TEST(Camera, IdentityPoseLooksAlongPlusZWithScreenOriginBottomLeft) {
    // glm's constructor takes w first, so this is the identity rotation.
    Camera c = MakeCamera(Camera::Projection::Perspective, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ExpectNear(c.WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f, "centre");
    // At depth 10 the 480 pixels above the centre span 3.64 units, so one unit to the right lands
    // near x = 402.
    glm::vec3 right = c.WorldToScreenPoint({1, 0, 10});
    glm::vec3 up = c.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
    float top = 10.0f * std::tan(glm::radians(20.0f));
    ExpectNear(c.WorldToScreenPoint({0, top, 10}), {270, 960, 10}, 1e-2f, "top edge");
    // The half width is the half height times the aspect ratio: 3.64 * 0.5625 = 2.05.
    ExpectNear(c.ScreenToWorldPoint({0, 0, 10}), {-top * 540.0f / 960.0f, -top, 10}, 1e-4f,
               "bottom-left corner");
    // Depth is measured along the view axis, not as a distance.
    EXPECT_NEAR(c.WorldToScreenPoint({3, 2, 7}).z, 7.0f, 1e-5f);
    // A point behind the camera keeps its negative depth instead of being clamped to zero.
    EXPECT_NEAR(c.WorldToScreenPoint({0, 0, -4}).z, -4.0f, 1e-5f);
}

TEST(Camera, WorldScreenWorldRoundTripsForBothProjections) {
    struct Pose {
        glm::vec3 pos;
        glm::vec3 euler;
    };
    // Besides ordinary poses, the list has one looking straight down, where the view direction is
    // parallel to the world's up axis.
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}},
                          {{0, 14, -6}, {65, 0, 0}},
                          {{3, -2, 5}, {-20, 130, 10}},
                          {{0, 10, 0}, {90, 0, 0}},
                          {{-7, 1, 2}, {5, -75, 0}}};
    // Depths have to be non-zero: in perspective, every pixel at depth 0 falls together in the
    // camera's position and could not be told apart on the way back.
    const glm::vec3 screens[] = {
        {270, 480, 10}, {0, 0, 1}, {540, 960, 25}, {12.5f, 901.25f, 3.3f}, {400, 100, 0.5f}};
    for (auto proj : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
        for (const Pose& p : poses) {
            Camera c = MakeCamera(proj, p.pos, Euler(p.euler.x, p.euler.y, p.euler.z));
            for (const glm::vec3& s : screens) {
                std::string what = std::string(c.IsOrthographic() ? "ortho" : "persp") + " pose (" +
                                   std::to_string(p.euler.x) + "," + std::to_string(p.euler.y) + ") screen " +
                                   std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                                   std::to_string(s.z);
                glm::vec3 world = c.ScreenToWorldPoint(s);
                ExpectNear(c.WorldToScreenPoint(world), s, 2e-3f, what + " screen->world->screen");
                // World first: a point in front of the camera comes back within 1e-4.
                glm::vec3 w2 =
                    p.pos + Euler(p.euler.x, p.euler.y, p.euler.z) * glm::vec3(1.5f, -2.0f, s.z + 4.0f);
                // The point is 1.5 right, 2 down and at least 4.5 deep. In perspective at depth
                // 4.5 the view reaches just 0.92 sideways and 1.64 down, so the point is off the
                // screen, and the round trip shows that neither conversion clamps to the viewport.
                ExpectNear(c.ScreenToWorldPoint(c.WorldToScreenPoint(w2)), w2, 1e-4f,
                           what + " world->screen->world");
            }
        }
    }
}

TEST(Camera, ScreenPointRayStartsOnNearPlaneAndPassesThroughTheScreenPoint) {
    for (auto proj : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
        Camera c = MakeCamera(proj, {0, 14, -6}, Euler(65, 0, 0));
        for (glm::vec2 s : {glm::vec2(270, 480), glm::vec2(10, 900), glm::vec2(530, 20)}) {
            Ray r = c.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            ExpectNear(c.WorldToScreenPoint(r.origin), {s.x, s.y, c.nearClipPlane}, 2e-3f, "ray origin");
            // Any point further along the ray has to project onto the same pixel, so the ray's
            // direction is checked as well as its start.
            glm::vec3 far = r.GetPoint(20.0f);
            glm::vec3 sf = c.WorldToScreenPoint(far);
            EXPECT_NEAR(sf.x, s.x, 2e-2f);
            EXPECT_NEAR(sf.y, s.y, 2e-2f);
            // Orthographic rays run parallel to the view axis whichever pixel they start from;
            // perspective ones fan out.
            if (c.IsOrthographic()) ExpectNear(r.direction, c.GetForward(), 1e-5f, "ortho ray direction");
        }
        // The centre ray runs along the view axis.
        ExpectNear(c.ScreenPointToRay({270, 480}).direction, c.GetForward(), 1e-4f, "centre ray");
    }
}

TEST(Camera, FrustumPlanesPointInwards) {
    Camera c = MakeCamera(Camera::Projection::Perspective, {1, 2, 3}, Euler(30, 45, 0));
    // The checks below depend on the array's order: 0 is left, 3 is top, 4 is near and 5 is far.
    Camera::FrustumPlanes planes;
    c.CalculateFrustumPlanes(planes);
    // A point on the view axis between the near and far planes, which must be on the positive side
    // of all six.
    glm::vec3 inside = c.GetPosition() + c.GetForward() * 10.0f;
    for (const Plane& p : planes) {
        EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f);
        EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f);
    }
    // Near and far planes sit at their clip distances along the view axis.
    EXPECT_NEAR(planes[4].GetDistanceToPoint(c.GetPosition() + c.GetForward() * c.nearClipPlane), 0.0f,
                1e-3f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(c.GetPosition() + c.GetForward() * c.farClipPlane), 0.0f, 0.5f);
    // Left plane: a point left of the view has a negative distance.
    EXPECT_LT(planes[0].GetDistanceToPoint(c.ScreenToWorldPoint({-50, 480, 10})), 0.0f);
    // 1010 is 50 pixels above the top edge at 960, so the top plane has to report it as outside.
    EXPECT_LT(planes[3].GetDistanceToPoint(c.ScreenToWorldPoint({270, 1010, 10})), 0.0f);
}

TEST(Camera, BoxInViewTable) {
    // Camera at the origin looking along +Z, 40 degrees high, portrait 540 x 960.
    Camera persp = MakeCamera(Camera::Projection::Perspective, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Camera ortho = MakeCamera(Camera::Projection::Orthographic, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Half view height at depth 10 is 10 * tan(20 deg) = 3.64; half width 2.05. Ortho: 6 high, 3.375 wide.
    struct Case {
        const char* name;
        // A reference, so both cameras have to be declared before the table and outlive it.
        const Camera& cam;
        glm::vec3 center, size;
        bool expected;
    };
    // Sizes are full extents, so a box reaches half of them from its centre. The box at x 2.3
    // starts at 1.8, inside the 2.05 half width, while the one at y 4.5 starts at 4.0, above the
    // view even at its far face. In the orthographic view 3.7 - 0.5 = 3.2 is inside 3.375 and 4.5
    // - 0.5 = 4.0 is not.
    const Case cases[] = {
        {"in front", persp, {0, 0, 10}, {1, 1, 1}, true},
        {"behind the camera", persp, {0, 0, -10}, {1, 1, 1}, false},
        {"around the camera", persp, {0, 0, 0}, {1, 1, 1}, true},
        {"far left, outside", persp, {-5, 0, 10}, {1, 1, 1}, false},
        {"straddles the right edge", persp, {2.3f, 0, 10}, {1, 1, 1}, true},
        {"just beyond the top edge", persp, {0, 4.5f, 10}, {1, 1, 1}, false},
        {"closer than near plane", persp, {0, 0, 0.1f}, {0.2f, 0.2f, 0.2f}, false},
        {"beyond the far plane", persp, {0, 0, 1002}, {2, 2, 2}, false},
        {"crosses the far plane", persp, {0, 0, 1000}, {2, 2, 2}, true},
        {"huge box enclosing the view", persp, {0, 0, 0}, {5000, 5000, 5000}, true},
        {"ortho: wide of the view", ortho, {4.5f, 0, 50}, {1, 1, 1}, false},
        {"ortho: at the side edge", ortho, {3.7f, 0, 50}, {1, 1, 1}, true},
        {"ortho: far off-axis in depth is still in view", ortho, {0, 5.5f, 900}, {1, 1, 1}, true},
        {"ortho: behind", ortho, {0, 0, -3}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cam.IsBoxInView(Bounds(c.center, c.size)), c.expected) << c.name;
}

TEST(Camera, RejectsEmptyViewport) {
    // The two calls cover a zero width and a negative height; both sides must be positive.
    Camera c;
    EXPECT_THROW(c.SetViewport(0, 960), std::invalid_argument);
    EXPECT_THROW(c.SetViewport(540, -1), std::invalid_argument);
}

}  // namespace
}  // namespace engine
