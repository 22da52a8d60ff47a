/*
 * Checks the ray, sphere-cast and overlap queries of PhysicsWorld against positions worked out by
 * hand. The Board fixture sets up the same five colliders for each of its tests, and the tables of
 * cases name them through pointers to its members. Most expected distances follow from the layout
 * there, so moving or resizing a collider means reworking the tables. Later tests move, edit and
 * destroy colliders and query again without calling Step. The last test builds its own world for
 * turned shapes, edges and capsule caps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BodyId;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Pose;

// The layer must be 0 to 31, as shifting a 32-bit value further is undefined. Bit(3) is 8, the
// mask that lets only layer 3 through.
constexpr std::uint32_t Bit(int layer) {
    return 1u << layer;
}

// A small board: boxes straight ahead on +z, a sphere on "Ignore Raycast", a capsule on a kinematic body,
// and a two-triangle mesh wall further on.
struct Board : ::testing::Test {
    PhysicsWorld world;
    ColliderId boxA, boxB, sphere, capsule, mesh;
    BodyId capsuleBody;

    Board() {
        // The half-extent of 0.5 puts the near faces of the two boxes at z = 4.5 and z = 9.5, the
        // distances the tables expect for rays from the origin.
        boxA = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}, {}, 0}, Pose{{0, 0, 5}});
        boxB = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}, {}, 3}, Pose{{0, 0, 10}});
        sphere = world.CreateCollider({engine::SphereShape{0.5f}, {}, 2}, Pose{{3, 0, 5}});
        engine::BodyDesc body;
        body.pose.position = {-3, 0, 5};
        body.isKinematic = true;
        capsuleBody = world.CreateBody(body);
        // The arguments are radius, full height with the caps included, and axis, where 1 is y.
        // The capsule therefore reaches from y = -1 to y = 1, and a ray down from y = 5 meets it
        // after 4.
        capsule = world.CreateCollider({engine::CapsuleShape{0.5f, 2.0f, 1}, {}, 4}, capsuleBody, Pose{});
        engine::MeshShape quad;
        quad.vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        // The square is split along the diagonal from (-2, -2) to (2, 2). Triangle 0 is the half
        // below it, holding (1, -1.5), and triangle 1 the half above, holding (-1, 1.5); the ray
        // cases aim at these two points.
        quad.indices = {0, 1, 2, 0, 2, 3};
        mesh = world.CreateCollider({quad, {}, 0}, Pose{{0, 0, 20}});
    }
};

// One ray and the result it must give. The expected collider is a pointer to a Board member, so a
// row can name a collider without holding its id, and null can stand for a miss.
struct RayCase {
    std::string name;
    glm::vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    // Expected; collider None means a miss.
    ColliderId Board::*collider;
    // Measured in world units, not in multiples of the direction: a direction of length 7 still
    // gives 4.5 for the first box.
    float distance;
    glm::vec3 normal;
    // The index of the mesh triangle that was hit, or -1 for shapes that have no triangles.
    int triangle;
};

TEST_F(Board, RaycastTable) {
    const std::uint32_t all = engine::kAllLayers;
    // Distances run from the origin to the surface, such as 5 - 0.5 = 4.5 for the first box. The
    // mesh is hit from both sides, and the expected normal faces back along the ray: -z from the
    // front, +z from behind. A zero direction or an empty mask is a miss, not an error.
    const std::vector<RayCase> cases = {
        {"nearest box", {0, 0, 0}, {0, 0, 1}, 100, all, &Board::boxA, 4.5f, {0, 0, -1}, -1},
        {"mask skips the nearer box", {0, 0, 0}, {0, 0, 1}, 100, Bit(3), &Board::boxB, 9.5f, {0, 0, -1}, -1},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.0f, all, nullptr, 0, {}, -1},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, all, &Board::boxA, 4.5f, {0, 0, -1}, -1},
        {"default mask ignores Ignore Raycast",
         {3, 0, 0},
         {0, 0, 1},
         100,
         engine::kDefaultRaycastLayers,
         nullptr,
         0,
         {},
         -1},
        {"all layers see it", {3, 0, 0}, {0, 0, 1}, 100, all, &Board::sphere, 4.5f, {0, 0, -1}, -1},
        {"from above", {0, 5, 5}, {0, -1, 0}, 100, all, &Board::boxA, 4.5f, {0, 1, 0}, -1},
        {"capsule on a body", {-3, 0, 0}, {0, 0, 1}, 100, all, &Board::capsule, 4.5f, {0, 0, -1}, -1},
        {"capsule cap from above", {-3, 5, 5}, {0, -1, 0}, 100, all, &Board::capsule, 4.0f, {0, 1, 0}, -1},
        {"mesh triangle 0", {1, -1.5f, 0}, {0, 0, 1}, 100, all, &Board::mesh, 20.0f, {0, 0, -1}, 0},
        {"mesh triangle 1", {-1, 1.5f, 0}, {0, 0, 1}, 100, all, &Board::mesh, 20.0f, {0, 0, -1}, 1},
        {"mesh from behind", {-1, 1.5f, 30}, {0, 0, -1}, 100, all, &Board::mesh, 10.0f, {0, 0, 1}, 1},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, all, nullptr, 0, {}, -1},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, nullptr, 0, {}, -1},
        {"empty mask", {0, 0, 0}, {0, 0, 1}, 100, 0u, nullptr, 0, {}, -1},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<engine::PhysicsHit> hit =
            world.Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        // Rows that expect a miss stop here, so the zero direction does not reach the normalize
        // call below, where it would give NaN.
        if (!c.collider) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // The assertion leaves the test when there is no hit, because the lines below read through
        // the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, this->*c.collider);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-3f);
        EXPECT_EQ(hit->triangleIndex, c.triangle);
        // The capsule is the one collider on the board that belongs to a body; a hit on another
        // must report None.
        EXPECT_EQ(hit->body, c.collider == &Board::capsule ? capsuleBody : BodyId::None);
    }
}

// One sphere cast and the full list of hits it must give. The order and distances lists run in
// parallel and must have the same length, since one index reads both.
struct SweepCase {
    std::string name;
    glm::vec3 origin, direction;
    float radius, maxDistance;
    std::uint32_t mask;
    std::vector<ColliderId Board::*> order;
    std::vector<float> distances;
};

TEST_F(Board, SphereCastAllTable) {
    const std::uint32_t all = engine::kAllLayers;
    // Distances are how far the sphere's centre travels before touching: 4.5 - 0.2 = 4.3 for a
    // flat face. At x = 0.6 the centre passes 0.1 beside the box edge, so the touch comes
    // sqrt(0.04 - 0.01) = 0.1732 before z = 4.5, at 4.3268. With radius 1.2 at x = 1.5, the sphere
    // collider is 1.5 to the side and the radii add to 1.7, so contact is at 5 - sqrt(2.89 - 2.25)
    // = 4.2. A cast that starts in contact reports distance 0.
    const std::vector<SweepCase> cases = {
        {"every hit, nearest first",
         {0, 0, 0},
         {0, 0, 1},
         0.2f,
         100,
         all,
         {&Board::boxA, &Board::boxB, &Board::mesh},
         {4.3f, 9.3f, 19.8f}},
        {"mask drops layer 0", {0, 0, 0}, {0, 0, 1}, 0.2f, 100, Bit(3), {&Board::boxB}, {9.3f}},
        {"stops at max distance", {0, 0, 0}, {0, 0, 1}, 0.2f, 9.0f, all, {&Board::boxA}, {4.3f}},
        {"grazes the edge",
         {0.6f, 0, 0},
         {0, 0, 1},
         0.2f,
         100,
         all,
         {&Board::boxA, &Board::boxB, &Board::mesh},
         {4.326795f, 9.326795f, 19.8f}},
        {"wide sphere takes both sides",
         {1.5f, 0, 0},
         {0, 0, 1},
         1.2f,
         8,
         all,
         {&Board::boxA, &Board::sphere},
         {3.836675f, 4.2f}},
        {"miss", {0, 0, 0}, {0, 0, -1}, 0.2f, 100, all, {}, {}},
        {"starts inside",
         {0, 0, 5},
         {0, 0, 1},
         0.2f,
         100,
         all,
         {&Board::boxA, &Board::boxB, &Board::mesh},
         {0.0f, 4.3f, 14.8f}},
        {"down onto the capsule", {-3, 5, 5}, {0, -1, 0}, 0.25f, 100, all, {&Board::capsule}, {3.75f}},
        {"starts on the mesh, going back",
         {0, 0, 20.1f},
         {0, 0, -1},
         0.2f,
         100,
         all,
         {&Board::mesh, &Board::boxB, &Board::boxA},
         {0.0f, 9.4f, 14.4f}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<engine::PhysicsHit> hits =
            world.SphereCastAll(c.origin, c.radius, c.direction, c.maxDistance, c.mask);
        // The sizes must agree before the loop, which uses the hit index to read the expected
        // lists.
        ASSERT_EQ(hits.size(), c.order.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider, this->*c.order[i]) << "hit " << i;
            EXPECT_NEAR(hits[i].distance, c.distances[i], 1e-4f) << "hit " << i;
            if (i > 0) {
                EXPECT_LE(hits[i - 1].distance, hits[i].distance);
            }
        }
    }
}

TEST_F(Board, SphereCastHitPointAndNormal) {
    const auto hits = world.SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_FALSE(hits.empty());
    // The hit point lies on the surface that was touched, at z = 4.5, and not at the sphere's
    // centre, which is at 4.3 by then.
    EXPECT_NEAR(hits[0].point.z, 4.5f, 2e-3f);
    EXPECT_NEAR(glm::distance(hits[0].normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);

    const auto start = world.SphereCastAll({0, 0, 5}, 0.2f, {0, 0, 2}, 100, engine::kAllLayers);
    ASSERT_FALSE(start.empty());
    // A cast that begins in overlap has no first touch to report. It gives the start position as
    // the point and the reversed direction as the normal, at unit length even though the direction
    // here has length 2.
    EXPECT_EQ(start[0].point, glm::vec3(0, 0, 5));
    EXPECT_EQ(start[0].normal, glm::vec3(0, 0, -1));
}

// One overlap query of either kind. The box flag picks the call: box rows use halfExtents and
// rotation and ignore radius, sphere rows do the reverse.
struct OverlapCase {
    std::string name;
    bool box;
    glm::vec3 center, halfExtents;
    glm::quat rotation;
    float radius;
    std::uint32_t mask;
    std::vector<ColliderId Board::*> expected;  // any order
};

TEST_F(Board, OverlapTable) {
    const std::uint32_t all = engine::kAllLayers;
    const glm::quat none(1, 0, 0, 0);
    // Turning by 90 degrees about y swings the long half-extent of 3 from x to z. Around z = 7.5
    // the box then covers 4.5 to 10.5 and meets both boxes, whereas unturned it covers only 7.4 to
    // 7.6 and fits between them.
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const std::vector<OverlapCase> cases = {
        {"small box inside", true, {0, 0, 5}, {0.1f, 0.1f, 0.1f}, none, 0, all, {&Board::boxA}},
        {"long box across x misses", true, {0, 0, 7.5f}, {3, 0.1f, 0.1f}, none, 0, all, {}},
        {"same box turned along z",
         true,
         {0, 0, 7.5f},
         {3, 0.1f, 0.1f},
         yaw90,
         0,
         all,
         {&Board::boxA, &Board::boxB}},
        {"turned box with a mask", true, {0, 0, 7.5f}, {3, 0.1f, 0.1f}, yaw90, 0, Bit(3), {&Board::boxB}},
        {"box on the capsule body", true, {-3, 0.9f, 5}, {0.2f, 0.2f, 0.2f}, none, 0, all, {&Board::capsule}},
        {"sphere reaching both", false, {1.5f, 0, 5}, {}, none, 1.2f, all, {&Board::boxA, &Board::sphere}},
        {"sphere in the gap", false, {1.5f, 0, 5}, {}, none, 0.9f, all, {}},
        {"sphere skips Ignore Raycast only by mask",
         false,
         {1.5f, 0, 5},
         {},
         none,
         1.2f,
         engine::kDefaultRaycastLayers,
         {&Board::boxA}},
        {"sphere on the mesh", false, {0, 0, 20.1f}, {}, none, 0.2f, all, {&Board::mesh}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight slots are more than the board's five colliders, so no result is cut off here.
        std::array<ColliderId, 8> buffer{};
        const int n = c.box ? world.OverlapBox(c.center, c.halfExtents, c.rotation, buffer, c.mask)
                            : world.OverlapSphere(c.center, c.radius, buffer, c.mask);
        // Only the first n slots were filled by the query; the rest still hold their initial
        // value.
        std::vector<ColliderId> got(buffer.begin(), buffer.begin() + n);
        std::vector<ColliderId> want;
        for (auto member : c.expected) want.push_back(this->*member);
        // Overlap results come in no promised order, so both lists are sorted before they are
        // compared.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(Board, OverlapFillsAtMostTheBuffer) {
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    std::array<ColliderId, 1> one{};
    // Two colliders match but there is one slot, so the return value counts the ids written, not
    // the matches. Which of the two is kept is left open, and an empty buffer gives 0.
    EXPECT_EQ(world.OverlapBox({0, 0, 7.5f}, {3, 0.1f, 0.1f}, yaw90, one), 1);
    EXPECT_TRUE(one[0] == boxA || one[0] == boxB);
    EXPECT_EQ(world.OverlapBox({0, 0, 7.5f}, {3, 0.1f, 0.1f}, yaw90, std::span<ColliderId>{}), 0);
}

TEST_F(Board, QueriesFollowMovedAndEditedColliders) {
    // Moving a static collider or a kinematic body is seen by the next query, without a step.
    world.SetColliderPose(boxA, Pose{{0, 0, 2}});
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxA);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

    // With radius 0.5 the capsule's near side is at z = 0.5, in front of the moved box, whose face
    // is at 1.5.
    world.SetBodyPose(capsuleBody, Pose{{0, 0, 1}});
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, capsule);

    // Layer changes apply to queries at once.
    world.SetLayer(capsule, 2);
    // No mask is passed, so the default one applies. It leaves out layer 2, and the ray goes
    // through the capsule to the box behind it.
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxA);

    // Edited mesh: the wall moves back by 5 and loses its second triangle.
    const std::vector<glm::vec3> verts = {{-2, -2, 5}, {2, -2, 5}, {2, 2, 5}, {-2, 2, 5}};
    const std::vector<std::uint32_t> tris = {0, 1, 2};
    // The new vertices are local to the collider, which keeps its pose at z = 20, so the wall now
    // stands at 20 + 5 = 25. The point (-1, 1.5) lay in the removed triangle, and a ray there must
    // now miss.
    world.UpdateMesh(mesh, verts, tris);
    hit = world.Raycast({1, -1.5f, 0}, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 25.0f, 1e-3f);
    EXPECT_FALSE(world.Raycast({-1, 1.5f, 0}, {0, 0, 1}, 100, engine::kAllLayers));
}

TEST_F(Board, DestroyedCollidersAreGone) {
    world.DestroyCollider(boxA);
    EXPECT_FALSE(world.IsValid(boxA));
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxB);
    // An id that has been destroyed is rejected, so destroying it twice is an error and not a
    // silent no-op.
    EXPECT_THROW(world.DestroyCollider(boxA), std::invalid_argument);

    // A body's colliders outlive it as static colliders where they were.
    world.DestroyBody(capsuleBody);
    EXPECT_TRUE(world.IsValid(capsule));
    EXPECT_EQ(world.GetAttachedBody(capsule), BodyId::None);
    hit = world.Raycast({-3, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, capsule);
    EXPECT_EQ(hit->body, BodyId::None);
}

}  // namespace

namespace {

// Sweeps against turned shapes and edges, checked against hand-worked contact geometry.
TEST(SphereCast, ExactOnTurnedShapesEdgesAndCaps) {
    PhysicsWorld world;
    // A box turned 45 degrees about y: its vertical edge at x = 0 faces the cast.
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const ColliderId diamond =
        world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, Pose{{0, 0, 5}, yaw45});
    // A capsule lying along x (axis 0) at z = 10, offset by its collider centre.
    const ColliderId lying =
        world.CreateCollider({engine::CapsuleShape{0.25f, 3.0f, 0}, {0, 0, 1}, 0}, Pose{{0, 0, 9}});
    // Both shapes lie on the path. The turned box reaches half its diagonal, 0.7071, towards the
    // cast, so its edge is at z = 4.2929. The capsule's centre is its pose plus its own offset, 9
    // + 1 = 10.
    const auto hits = world.SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_EQ(hits.size(), 2u);

    EXPECT_EQ(hits[0].collider, diamond);
    const float edge = 5.0f - 0.5f * std::sqrt(2.0f);  // the edge nearest the cast
    EXPECT_NEAR(hits[0].distance, edge - 0.1f, 1e-4f);
    EXPECT_NEAR(glm::distance(hits[0].point, glm::vec3(0, 0, edge)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hits[0].normal, glm::vec3(0, 0, -1)), 0.0f, 1e-4f);

    EXPECT_EQ(hits[1].collider, lying);
    EXPECT_NEAR(hits[1].distance, 10.0f - 0.25f - 0.1f, 1e-4f);

    // Past the end of the lying capsule: only its rounded cap at x = 1.25 is met.
    const auto cap = world.SphereCastAll({1.4f, 0, 0}, 0.1f, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_EQ(cap.size(), 1u);
    // The cap's centre is at 1.5 - 0.25 = 1.25 on x, so the sphere passes 0.15 beside it. They
    // touch when the centres are 0.25 + 0.1 = 0.35 apart, which leaves sqrt(0.1225 - 0.0225) =
    // 0.3162 along z. The normal points from the cap's centre to the sphere's centre at that
    // moment. The turned box reaches only x = 0.7071 and is missed.
    const float dz = std::sqrt(0.35f * 0.35f - 0.15f * 0.15f);
    EXPECT_NEAR(cap[0].distance, 10.0f - dz, 1e-4f);
    EXPECT_NEAR(glm::distance(cap[0].normal, glm::normalize(glm::vec3(0.15f, 0, -dz))), 0.0f, 1e-4f);

    // A body's collider moves with the body.
    engine::BodyDesc d;
    d.isKinematic = true;
    d.pose.position = {0, 0, 2};
    const BodyId body = world.CreateBody(d);
    const ColliderId ball = world.CreateCollider({engine::SphereShape{0.3f}}, body, Pose{{0, 0, 1}});
    // The ball is at z = 2 + 1 = 3, body position plus local pose, so the cast meets it at 3 - 0.3
    // - 0.1 = 2.6, ahead of the two earlier shapes.
    const auto first = world.SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 100, engine::kAllLayers);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].collider, ball);
    EXPECT_EQ(first[0].body, body);
    EXPECT_NEAR(first[0].distance, 2.6f, 1e-4f);
}

}  // namespace
