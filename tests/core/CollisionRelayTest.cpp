#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/CollisionRelays.h"
#include "core/MonoEventListeners.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTestConfig.h"

namespace {

using engine::GameObject;

int Relays(const GameObject& go) {
    int n = 0;
    for (std::size_t i = 0; i < go.ComponentCount(); ++i)
        n += dynamic_cast<const kel::CollisionEnter*>(&go.GetComponentAt(i)) ? 1 : 0;
    return n;
}

// A walking dog (a dynamic body with its collider on a child) and a wall ahead of it.
struct Board : ::testing::Test {
    engine::Engine engine{enginetest::HeadlessConfig(0.02f)};
    engine::PhysicsSubsystem physics;
    GameObject* dog = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* wall = nullptr;

    Board() {
        engine.AddSubsystem(physics);
        GameObject& w = GameObject::Create("Wall");
        w.GetTransform().SetPosition({0, 0.5f, 3});
        wall = &w.AddComponent<engine::BoxCollider>();
        wall->SetSize({4, 1, 1});
        dog = &GameObject::Create("Dog");
        body = &dog->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->freezeRotation = true;
        GameObject& part = GameObject::Create("body");
        part.GetTransform().SetParent(&dog->GetTransform(), false);
        part.GetTransform().SetLocalPosition({0, 0.5f, 0});
        part.AddComponent<engine::BoxCollider>();
    }
    ~Board() override { engine.RemoveSubsystem(physics); }

    void WalkIntoTheWall() {
        for (int i = 0; i < 60; ++i) {
            body->SetVelocity({0, 0, 2});
            engine.RunFrame();
        }
    }
};

TEST_F(Board, KelOnCollisionEnterAddsOneRelayAndCallsHandlersInOrder) {
    std::vector<std::string> calls;
    glm::vec3 normal(0.0f);
    const engine::Collider* other = nullptr;
    const auto first = [&](const engine::Collision& c) {
        calls.push_back("first");
        normal = c.GetContact(0).normal;
        other = c.collider;
    };
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, first);
    EXPECT_EQ(Relays(*dog), 1);
    kel::MonoEventListeners::KelOnCollisionEnter(
        *dog, [&](const engine::Collision&) { calls.push_back("second"); });
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, first);  // the same handler again: called twice
    EXPECT_EQ(Relays(*dog), 1);

    WalkIntoTheWall();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));  // once per contact begin
    EXPECT_EQ(other, wall);
    // The dog's head-on test: the normal points back against the walk.
    EXPECT_GT(glm::degrees(std::acos(glm::dot(glm::vec3(0, 0, 1), normal))), 92.0f);
}

TEST_F(Board, UnsubscribedAndEmptyRelaysIgnoreContacts) {
    int calls = 0;
    const std::uint64_t id =
        kel::MonoEventListeners::KelOnCollisionEnter(*dog, [&](const engine::Collision&) { ++calls; });
    dog->GetComponent<kel::CollisionEnter>()->Unsubscribe(id);
    // A relay nobody listens to, on the wall, and stay/exit relays with no subscriber.
    wall->GetGameObject().AddComponent<kel::CollisionEnter>();
    dog->AddComponent<kel::CollisionStay>();
    dog->AddComponent<kel::CollisionExit>();
    WalkIntoTheWall();
    EXPECT_EQ(calls, 0);
}

TEST_F(Board, StayAndExitRelays) {
    int stays = 0, exits = 0;
    dog->AddComponent<kel::CollisionStay>().Subscribe([&](const engine::Collision&) { ++stays; });
    dog->AddComponent<kel::CollisionExit>().Subscribe([&](const engine::Collision& c) {
        ++exits;
        EXPECT_EQ(c.contactCount(), 0u);
    });
    WalkIntoTheWall();
    EXPECT_GT(stays, 5);  // touching for the last steps of the walk
    EXPECT_EQ(exits, 0);
    for (int i = 0; i < 30; ++i) {
        body->SetVelocity({0, 0, -2});
        engine.RunFrame();
    }
    EXPECT_EQ(exits, 1);
}

TEST_F(Board, ASecondRelayOfAKindRemovesItself) {
    dog->AddComponent<kel::CollisionEnter>();
    dog->AddComponent<kel::CollisionEnter>();
    dog->AddComponent<kel::CollisionStay>();  // another kind may sit beside it
    engine.RunFrame();                        // destruction happens at the end of the frame
    EXPECT_EQ(Relays(*dog), 1);
    EXPECT_NE(dog->GetComponent<kel::CollisionStay>(), nullptr);
}

}  // namespace
