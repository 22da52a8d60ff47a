// Steady-state frames allocate nothing: every allocation of this program passes through the counting
// operator new of tests/support.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/AllocationCounter.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

struct Pusher : Component, CollisionListener {
    int touching = 0;
    void FixedUpdate() override { GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 1}); }
    void OnCollisionStay(const Collision& c) override { touching += static_cast<int>(c.contactCount() > 0); }
};

// A board at rest: dogs resting kinematic, dogs pushing into a wall, a tap-like query every frame.
TEST(PhysicsSteadyState, FramesAllocateNothingOnceWarm) {
    EngineConfig config = enginetest::TestConfig();
    config.headless = true;
    Engine engine{config};
    PhysicsSubsystem physics;
    engine.AddSubsystem(physics);
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0.5f, 3});
    wall.AddComponent<BoxCollider>().SetSize({40, 1, 1});
    Pusher* pusher = nullptr;
    for (int i = 0; i < 20; ++i) {
        GameObject& dog = GameObject::Create("Dog");
        dog.GetTransform().SetPosition({float(i) * 1.5f - 15.0f, 0.5f, 0});
        Rigidbody& body = dog.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.freezeRotation = true;
        body.isKinematic = i % 2 == 0;
        dog.AddComponent<BoxCollider>();
        if (i % 2 == 1) pusher = &dog.AddComponent<Pusher>();
    }
    for (int i = 0; i < 200; ++i) engine.RunFrame();  // walk into the wall, settle, warm the buffers
    ASSERT_GT(pusher->touching, 0);
    std::array<Collider*, 8> found{};
    const std::size_t before = kel_test::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame();
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({-15, 5, 0}, {0, -1, 0}, hit, 100.0f));
        EXPECT_GT(Physics::OverlapBoxNonAlloc({0, 0.5f, 2.5f}, {20, 0.1f, 0.1f}, found), 0);
    }
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    engine.RemoveSubsystem(physics);
}

}  // namespace
