/*
 * Checks how bodies in a PhysicsWorld move under gravity, velocities, poses and constraints, how
 * bad arguments are reported, and how Colliders2D answers point look-ups. Each test builds its own
 * world or Colliders2D, so no state passes between tests. The body tests follow one path: fill a
 * BodyDesc, create the body and its colliders, set a velocity or pose, call Step, then read the
 * result back. Step() without an argument advances 0.02 s, and the expected positions are worked
 * out from that.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Colliders2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BodyId;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Pose;

// Takes the description by value, so callers can keep editing their own copy for the next body.
// The sphere is centred on the body with radius 0.5, so balls placed 5 apart cannot touch and
// disturb each other.
BodyId Ball(PhysicsWorld& world, engine::BodyDesc desc) {
    const BodyId body = world.CreateBody(desc);
    world.CreateCollider({engine::SphereShape{0.5f}}, body, Pose{});
    return body;
}

TEST(PhysicsBodies, GravityMovesOnlyBodiesThatUseIt) {
    PhysicsWorld world;
    engine::BodyDesc d;
    const BodyId falling = Ball(world, d);
    d.pose.position = {5, 0, 0};
    d.useGravity = false;
    const BodyId floating = Ball(world, d);
    d.pose.position = {10, 0, 0};
    d.isKinematic = true;
    // The one description is edited between calls and keeps its earlier values. Gravity must go
    // back on here, or the body's standing still would say nothing about being kinematic.
    d.useGravity = true;
    const BodyId kinematic = Ball(world, d);
    for (int i = 0; i < 50; ++i) world.Step();  // one second
    // Semi-implicit Euler over 50 steps of 0.02 s: -g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(world.GetBodyPose(falling).position.y, -9.81f * 0.0004f * 1275.0f, 1e-2f);
    EXPECT_NEAR(world.GetVelocity(falling).y, -9.81f, 1e-3f);
    EXPECT_EQ(world.GetBodyPose(floating).position, glm::vec3(5, 0, 0));
    EXPECT_EQ(world.GetBodyPose(kinematic).position, glm::vec3(10, 0, 0));

    // Switching gravity on and the world's gravity off.
    world.SetUseGravity(floating, true);
    world.SetGravity({0, 0, 0});
    // The ball still carries about -9.81 on y, and zero gravity would not take that away, so it is
    // cleared before the exact comparison.
    world.SetVelocity(falling, {0, 0, 0});
    world.Step();
    EXPECT_EQ(world.GetVelocity(falling), glm::vec3(0, 0, 0));
    EXPECT_EQ(world.GetVelocity(floating), glm::vec3(0, 0, 0));
}

TEST(PhysicsBodies, KinematicBodiesFollowPosesAndIgnoreVelocity) {
    PhysicsWorld world;
    engine::BodyDesc d;
    d.isKinematic = true;
    d.useGravity = false;
    const BodyId body = Ball(world, d);
    world.SetVelocity(body, {1, 0, 0});
    world.Step();
    EXPECT_EQ(world.GetBodyPose(body).position, glm::vec3(0, 0, 0));
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    world.SetBodyPose(body, Pose{{1, 2, 3}, turn});
    world.Step();
    const Pose p = world.GetBodyPose(body);
    EXPECT_NEAR(glm::distance(p.position, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // q and -q are the same rotation, so the dot product may be 1 or -1; abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(p.rotation, turn)), 1.0f, 1e-5f);

    // Off the switch it is dynamic: velocity now moves it.
    world.SetKinematic(body, false);
    EXPECT_FALSE(world.IsKinematic(body));
    world.SetVelocity(body, {1, 0, 0});
    world.Step();
    EXPECT_NEAR(world.GetBodyPose(body).position.x, 1.02f, 1e-4f);
    // And back: it stops where it is.
    world.SetKinematic(body, true);
    world.Step();
    EXPECT_NEAR(world.GetBodyPose(body).position.x, 1.02f, 1e-4f);
    EXPECT_EQ(world.GetVelocity(body), glm::vec3(0, 0, 0));
}

TEST(PhysicsBodies, KinematicBodyPushesDynamicOnes) {
    PhysicsWorld world;
    // Half-extent 0.5 around y = -0.5 puts the floor's top at y = 0, so the two boxes centred at y
    // = 0.5 stand exactly on it.
    world.CreateCollider({engine::BoxShape{{20, 0.5f, 20}}}, Pose{{0, -0.5f, 0}});
    engine::BodyDesc k;
    k.isKinematic = true;
    k.pose.position = {-2, 0.5f, 0};
    const BodyId pusher = world.CreateBody(k);
    world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, pusher, Pose{});
    engine::BodyDesc d;
    d.pose.position = {0, 0.5f, 0};
    const BodyId crate = world.CreateBody(d);
    world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, crate, Pose{});
    for (int i = 1; i <= 100; ++i) {
        // Moves 0.04 per step from x = -2 to x = 2. The faces meet when the centres are 1 apart,
        // at x = -1 on step 25, and the other steps push. At the end the crate belongs near x = 3;
        // the limit of 2.9 leaves 0.1 for solver overlap.
        world.SetBodyPose(pusher, Pose{{-2.0f + 0.04f * float(i), 0.5f, 0}});
        world.Step();
    }
    // The pusher ends at x = 2; the crate must be ahead of it, not inside it.
    EXPECT_GT(world.GetBodyPose(crate).position.x, 2.9f);
}

TEST(PhysicsBodies, ConstraintsFreezeRotationAndPosition) {
    PhysicsWorld world;
    engine::BodyDesc d;
    d.useGravity = false;
    const BodyId spinning = Ball(world, d);
    d.constraints = engine::RigidbodyConstraints::FreezeRotation;
    d.pose.position = {0, 0, 5};
    const BodyId frozen = Ball(world, d);
    // Assigning replaces FreezeRotation instead of adding to it, so this ball has only its y
    // position locked.
    d.constraints = engine::RigidbodyConstraints::FreezePositionY;
    d.pose.position = {0, 0, 10};
    const BodyId flat = Ball(world, d);
    for (BodyId b : {spinning, frozen}) world.SetAngularVelocity(b, {0, 3, 0});
    world.SetVelocity(flat, {1, 1, 0});
    for (int i = 0; i < 10; ++i) world.Step();
    // Turning at 3 rad/s for 0.2 s gives 0.6 rad, and w is the cosine of half that, about 0.955.
    // Without rotation w would stay 1.
    EXPECT_LT(std::abs(world.GetBodyPose(spinning).rotation.w), 0.99f);
    EXPECT_EQ(world.GetBodyPose(frozen).rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.GetBodyPose(flat).position.y, 0.0f);
    EXPECT_NEAR(world.GetBodyPose(flat).position.x, 0.2f, 1e-4f);
    EXPECT_EQ(world.GetConstraints(flat), engine::RigidbodyConstraints::FreezePositionY);
}

TEST(PhysicsBodies, MisuseRaisesErrorsNamingTheCulprit) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({});
    // Runs the callable and turns its exception into text, so the whole message can be compared.
    // If nothing is thrown, the text "no error" makes the comparison fail readably.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { world.GetBodyPose(BodyId{99}); }),
              "PhysicsWorld: expected a body of this world, got body 99");
    EXPECT_EQ(message([&] { world.GetLayer(ColliderId{42}); }),
              "PhysicsWorld: expected a collider of this world, got collider 42");
    // Probes both sides of the layer range, which has to fit the 32 bits of a query mask.
    EXPECT_THROW(world.CreateCollider({engine::BoxShape{}, {}, 32}, Pose{}), std::out_of_range);
    EXPECT_THROW(world.CreateCollider({engine::BoxShape{}, {}, -1}, Pose{}), std::out_of_range);
    engine::MeshShape bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so the entry at position 2, with value 3, is the one
    // the message must name.
    bad.indices = {0, 1, 3};
    EXPECT_EQ(message([&] { world.CreateCollider({bad}, Pose{}); }),
              "PhysicsWorld: expected mesh indices below the vertex count 3, got index 2 = 3");
    // Two indices do not make a whole triangle.
    bad.indices = {0, 1};
    EXPECT_THROW(world.CreateCollider({bad}, Pose{}), std::invalid_argument);
    bad.indices = {0, 1, 2};
    // The mesh itself is valid by now, so the throw comes from attaching it to a dynamic body.
    EXPECT_THROW(world.CreateCollider({bad}, body, Pose{}), std::invalid_argument);
    engine::BodyDesc massless;
    massless.mass = 0.0f;
    EXPECT_THROW(world.CreateBody(massless), std::invalid_argument);
    EXPECT_THROW(world.Step(0.0f), std::invalid_argument);
    EXPECT_EQ(world.ColliderCount(), 0u);  // nothing half-made was left behind

    // A failed shape change leaves the collider as it was.
    const ColliderId box = world.CreateCollider({engine::BoxShape{}}, Pose{});
    // Capsule axes are numbered from 0, so 3 is one too many. The ray below must still hit, which
    // shows that the old box stayed in place.
    EXPECT_THROW(world.SetShape(box, engine::CapsuleShape{0.5f, 2.0f, 3}), std::out_of_range);
    EXPECT_TRUE(world.Raycast({0, 0, -5}, {0, 0, 1}, 10));
    // An empty mesh is allowed and hit by nothing.
    const ColliderId empty = world.CreateCollider({engine::MeshShape{}}, Pose{{0, 0, 20}});
    EXPECT_TRUE(world.IsValid(empty));
}

TEST(Colliders2D, PointLookUpByLayerAndPlace) {
    engine::Colliders2D boxes;
    // The second pair is the full size, not half of it: a spans -1 to 1 on both axes, b spans 0 to
    // 2 on x. That is why (0.5, 0.5) lies in both, while (-1, 1) touches only a corner of a.
    const auto a = boxes.Add({{0, 0}, {2, 2}, 0, 11});
    const auto b = boxes.Add({{1, 0}, {2, 2}, 5, 22});
    std::array<engine::Collider2DId, 4> out{};
    EXPECT_EQ(boxes.OverlapPoint({0.5f, 0.5f}, out), 2);
    EXPECT_EQ(boxes.OverlapPoint({0.5f, 0.5f}, out, 1u << 5), 1);
    EXPECT_EQ(out[0], b);
    EXPECT_EQ(boxes.Get(out[0]).userData, 22u);
    EXPECT_EQ(boxes.OverlapPoint({-1.0f, 1.0f}, out), 1);  // edges count
    EXPECT_EQ(out[0], a);
    boxes.SetCenter(a, {10, 10});
    EXPECT_EQ(boxes.OverlapPoint({-1.0f, 1.0f}, out), 0);
    boxes.Remove(a);
    EXPECT_FALSE(boxes.IsValid(a));
    EXPECT_THROW(boxes.Remove(a), std::invalid_argument);
    EXPECT_THROW(boxes.Add({{0, 0}, {1, 1}, 40, 0}), std::out_of_range);
}

}  // namespace
