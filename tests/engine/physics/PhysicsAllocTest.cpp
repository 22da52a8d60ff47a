// Steady-state frames allocate nothing: every allocation of this program passes through the counting
// operator new of tests/support, and the physics library's own blocks are counted beside it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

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

// A headless engine with physics plugged in.
class PhysicsSteadyState : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig config = enginetest::TestConfig();
        config.headless = true;
        return config;
    }
    PhysicsSteadyState() { engine.AddSubsystem(physics); }
    ~PhysicsSteadyState() override { engine.RemoveSubsystem(physics); }
    Engine engine{Config()};
    PhysicsSubsystem physics;
};

struct Pusher : Component, CollisionListener {
    int touching = 0;
    void FixedUpdate() override { GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 1}); }
    void OnCollisionStay(const Collision& c) override {
        touching += static_cast<int>(c.GetContactCount() > 0);
    }
};

// A board at rest: dogs resting kinematic, dogs pushing into a wall, a tap-like query every frame.
TEST_F(PhysicsSteadyState, FramesAllocateNothingOnceWarm) {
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
    const std::uint64_t libraryBefore = PhysicsWorld::LibraryAllocationCount();
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame();
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({-15, 5, 0}, {0, -1, 0}, hit, 100.0f));
        EXPECT_GT(Physics::OverlapBoxNonAlloc({0, 0.5f, 2.5f}, {20, 0.1f, 0.1f}, found), 0);
    }
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    EXPECT_EQ(PhysicsWorld::LibraryAllocationCount() - libraryBefore, 0u) << "inside the physics library";
}

// Keeps its body awake and counts the frames in which it touches something.
struct Toucher : Component, CollisionListener {
    int enters = 0;
    int stays = 0;
    int exits = 0;
    void FixedUpdate() override { GetGameObject().GetComponent<Rigidbody>()->WakeUp(); }
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionStay(const Collision& c) override { stays += static_cast<int>(c.GetContactCount() > 0); }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

// Bodies that touch every step: a stack of boxes resting on the floor under gravity, and a dog pushing
// head-on into a resting (kinematic) dog. Once the contacts are made, steps allocate nothing.
TEST_F(PhysicsSteadyState, TouchingBodiesAllocateNothingOnceWarm) {
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    std::vector<Toucher*> touchers;
    for (int column = 0; column < 4; ++column) {
        for (int level = 0; level < 3; ++level) {
            GameObject& box = GameObject::Create("Box");
            box.GetTransform().SetPosition({float(column) * 3.0f - 10.0f, 0.5f + float(level), 5});
            box.AddComponent<Rigidbody>();
            box.AddComponent<BoxCollider>();
            touchers.push_back(&box.AddComponent<Toucher>());
        }
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& resting = GameObject::Create("Resting dog");
        resting.GetTransform().SetPosition({float(i) * 3.0f, 0.5f, 1.2f});
        Rigidbody& still = resting.AddComponent<Rigidbody>();
        still.isKinematic = true;
        still.useGravity = false;
        resting.AddComponent<BoxCollider>();
        GameObject& dog = GameObject::Create("Pushing dog");
        dog.GetTransform().SetPosition({float(i) * 3.0f, 0.5f, 0});
        Rigidbody& body = dog.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.freezeRotation = true;
        dog.AddComponent<BoxCollider>();
        dog.AddComponent<Pusher>();
        touchers.push_back(&dog.AddComponent<Toucher>());
    }
    for (int i = 0; i < 200; ++i) engine.RunFrame();  // settle, make the contacts, warm the buffers
    ASSERT_GT(PhysicsWorld::LibraryAllocationCount(), 0u) << "the library's allocations are seen";
    std::vector<int> staysBefore;
    for (const Toucher* t : touchers) staysBefore.push_back(t->stays);
    const std::size_t before = kel_test::AllocationCount();
    const std::uint64_t libraryBefore = PhysicsWorld::LibraryAllocationCount();
    for (int i = 0; i < 100; ++i) engine.RunFrame();
    const std::size_t allocations = kel_test::AllocationCount() - before;
    const std::uint64_t libraryAllocations = PhysicsWorld::LibraryAllocationCount() - libraryBefore;
    const int steps = static_cast<int>(100 * (1.0f / 60.0f) / 0.02f);
    for (std::size_t i = 0; i < touchers.size(); ++i) {
        EXPECT_GE(touchers[i]->stays - staysBefore[i], steps) << "body " << i << " kept touching";
        EXPECT_EQ(touchers[i]->exits, 0) << "body " << i;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(libraryAllocations, 0u) << "inside the physics library";
}

}  // namespace
