// The world that skips what the step need not do (the solver for bodies with nothing to solve, the predictive
// contact pass) against one that steps as Bullet does: the same poses and velocities, bit for bit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BodyId;
using engine::PhysicsWorld;
using engine::Pose;
namespace RigidbodyConstraints = engine::RigidbodyConstraints;

// A board of walking dogs (no gravity, frozen but for x and z, velocities with signed zeros), dogs that
// walk into a wall and into each other, boxes that fall onto a floor and come to rest, spinning boxes and a
// kinematic pusher: free bodies, bodies in contact and bodies that start and stop touching.
std::vector<BodyId> BuildMixedBoard(PhysicsWorld& world) {
    world.CreateCollider({engine::BoxShape{{20, 0.5f, 20}}}, Pose{{0, -0.5f, 0}, {}});
    world.CreateCollider({engine::BoxShape{{10, 1, 0.5f}}}, Pose{{0, 0.5f, 6}, {}});
    std::vector<BodyId> bodies;
    const auto add = [&](engine::BodyDesc d, engine::ShapeDesc shape) {
        const BodyId b = world.CreateBody(d);
        world.CreateCollider({shape}, b, Pose{{0, 0.3f, 0}, {}});
        bodies.push_back(b);
        return b;
    };
    engine::BodyDesc dog;
    dog.useGravity = false;
    dog.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    for (int i = 0; i < 12; ++i) {
        dog.pose.position = {-6.0f + i, 0.0f, (i % 3) * 1.5f};
        const BodyId b = add(dog, engine::BoxShape{{0.23f, 0.25f, 0.4f}});
        // -0 components, as a walk along +z or -z leaves them.
        world.SetVelocity(b, {(i % 2) ? -0.0f : 0.0f, -1.0f, (i % 4 < 2) ? 2.5f + i * 0.5f : -3.0f});
    }
    engine::BodyDesc box;
    for (int i = 0; i < 6; ++i) {
        box.pose = {{-3.0f + i * 1.1f, 1.0f + i * 0.4f, -3.0f}, glm::quat(glm::vec3(0.1f * i, 0.2f, 0.0f))};
        add(box, engine::BoxShape{{0.3f, 0.3f, 0.3f}});
    }
    engine::BodyDesc spinner;
    spinner.useGravity = false;
    spinner.pose.position = {8, 3, -8};
    world.SetAngularVelocity(add(spinner, engine::BoxShape{{0.5f, 0.2f, 0.1f}}), {0.3f, 2.0f, -0.7f});
    engine::BodyDesc pusher;
    pusher.isKinematic = true;
    pusher.pose.position = {-8, 0.5f, -3};
    add(pusher, engine::SphereShape{0.5f});
    return bodies;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(PhysicsSolver, SkippingFreeBodiesChangesNoBit) {
    PhysicsWorld fast;
    PhysicsWorld reference(true);
    const std::vector<BodyId> a = BuildMixedBoard(fast);
    const std::vector<BodyId> b = BuildMixedBoard(reference);
    ASSERT_EQ(a.size(), b.size());
    int touching = 0;
    fast.SetContactBeginHandler([&](const engine::ContactEvent&) { ++touching; });
    for (int step = 0; step < 300; ++step) {
        // The pusher sweeps through the falling boxes; the dogs are stopped and restarted now and then.
        const Pose push{{-8.0f + step * 0.06f, 0.5f, -3.0f}, {}};
        fast.SetBodyPose(a.back(), push);
        reference.SetBodyPose(b.back(), push);
        if (step % 70 == 35)
            for (std::size_t i = 0; i < 12; i += 5) {
                fast.SetVelocity(a[i], {0.0f, 0.0f, -0.0f});
                reference.SetVelocity(b[i], {0.0f, 0.0f, -0.0f});
            }
        fast.Step();
        reference.Step();
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string where = "body " + std::to_string(i) + " after step " + std::to_string(step + 1);
            ASSERT_TRUE(SameBits(fast.GetBodyPose(a[i]), reference.GetBodyPose(b[i]))) << where;
            ASSERT_TRUE(SameBits(fast.GetVelocity(a[i]), reference.GetVelocity(b[i]))) << where;
            ASSERT_TRUE(SameBits(fast.GetAngularVelocity(a[i]), reference.GetAngularVelocity(b[i]))) << where;
            ASSERT_EQ(fast.IsSleeping(a[i]), reference.IsSleeping(b[i])) << where;
        }
    }
    // The scene did exercise both paths.
    EXPECT_GT(touching, 10);
}

}  // namespace
