/*
 * Runs small physics scenes without a display and checks that relay components pass contact and
 * trigger events on to their subscribers. The Board fixture drives a 3D dog towards a wall, and
 * Board2D drops a ball through a sensor strip onto a floor. Tests subscribe handlers first, then
 * run frames, and then check what the handlers stored in local variables. Where timing matters,
 * Heard stamps each event with the frame the test loop is in, so enter, stay and exit can be
 * compared.
 */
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
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTestConfig.h"

namespace {

using engine::GameObject;

// Counts the CollisionEnter relays on this object alone, not on its children. The pointer form of
// dynamic_cast gives null for other component types, which adds 0.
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
        kel::RegisterCollisionRelays();
        engine.AddSubsystem(physics);
        GameObject& w = GameObject::Create("Wall");
        // The wall is 1 deep and centred at z = 3, so its near face is at z = 2.5.
        w.GetTransform().SetPosition({0, 0.5f, 3});
        wall = &w.AddComponent<engine::BoxCollider>();
        wall->SetSize({4, 1, 1});
        dog = &GameObject::Create("Dog");
        body = &dog->AddComponent<engine::Rigidbody>();
        // There is no ground in this scene, so gravity would pull the dog down past the wall.
        // Frozen rotation keeps the contact from turning it.
        body->useGravity = false;
        body->freezeRotation = true;
        // The collider sits on a child while the tests put relays on the dog itself, so events
        // have to reach the object that holds the body.
        GameObject& part = GameObject::Create("body");
        part.GetTransform().SetParent(&dog->GetTransform(), false);
        part.GetTransform().SetLocalPosition({0, 0.5f, 0});
        part.AddComponent<engine::BoxCollider>();
    }
    // Members are destroyed in reverse order, physics before engine, so physics is taken out of
    // the engine while both still exist.
    ~Board() override { engine.RemoveSubsystem(physics); }

    // Moves at 2 units a second for 60 frames of 0.02 s, up to 2.4 units, which brings the dog's
    // box against the wall and holds it there for the last frames.
    void WalkIntoTheWall() {
        for (int i = 0; i < 60; ++i) {
            // Set again before every frame, because the contact with the wall takes the speed
            // away.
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
        // For a walk along +z into the wall the normal should be close to (0, 0, -1), 180 degrees
        // from the walk and well over the 92 tested at the end.
        normal = c.GetContact(0).normal;
        other = c.collider;
    };
    // The first call adds the relay to the dog; the later calls find it and only add a handler, so
    // the count stays at 1.
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, first);
    EXPECT_EQ(Relays(*dog), 1);
    kel::MonoEventListeners::KelOnCollisionEnter(
        *dog, [&](const engine::Collision&) { calls.push_back("second"); });
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, first);  // the same handler again: called twice
    EXPECT_EQ(Relays(*dog), 1);

    WalkIntoTheWall();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));  // once per contact begin
    // The collision names the other party's collider, not the dog's own.
    EXPECT_EQ(other, wall);
    // The dog's head-on test: the normal points back against the walk.
    EXPECT_GT(glm::degrees(std::acos(glm::dot(glm::vec3(0, 0, 1), normal))), 92.0f);
}

TEST_F(Board, UnsubscribedAndEmptyRelaysIgnoreContacts) {
    int calls = 0;
    const std::uint64_t id =
        kel::MonoEventListeners::KelOnCollisionEnter(*dog, [&](const engine::Collision&) { ++calls; });
    // Removes the handler by the id its subscription returned. The relay component stays on the
    // dog with nobody to call.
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
        // An exit event carries no contact points, so a handler must not ask for GetContact(0).
        EXPECT_EQ(c.GetContactCount(), 0u);
    });
    WalkIntoTheWall();
    EXPECT_GT(stays, 5);  // touching for the last steps of the walk
    // The dog is still pressed against the wall here, so the contact has not ended.
    EXPECT_EQ(exits, 0);
    // Backs away for up to 1.2 units, enough to end the contact once.
    for (int i = 0; i < 30; ++i) {
        body->SetVelocity({0, 0, -2});
        engine.RunFrame();
    }
    EXPECT_EQ(exits, 1);
}

TEST_F(Board, ASecondRelayOfAKindRemovesItself) {
    // Added directly and not through KelOnCollisionEnter, which would reuse the relay already
    // there.
    dog->AddComponent<kel::CollisionEnter>();
    dog->AddComponent<kel::CollisionEnter>();
    dog->AddComponent<kel::CollisionStay>();  // another kind may sit beside it
    engine.RunFrame();                        // destruction happens at the end of the frame
    EXPECT_EQ(Relays(*dog), 1);
    // Relays counts CollisionEnter only, so the stay relay needs a check of its own.
    EXPECT_NE(dog->GetComponent<kel::CollisionStay>(), nullptr);
}

// What each relay heard, by frame: the trigger tests look at order and counts per step.
struct Heard {
    std::vector<std::pair<std::string, int>> events;
    // The test loops use this as their counter, so a handler that calls Add during RunFrame
    // records the current frame.
    int frame = 0;
    void Add(const std::string& what) { events.emplace_back(what, frame); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e.first == what ? 1 : 0;
        return n;
    }
    // Gives the first frame in which the event was heard, or -1 if it never was.
    int FrameOf(const std::string& what) const {
        for (const auto& e : events)
            if (e.first == what) return e.second;
        return -1;
    }
};

TEST_F(Board, TriggerRelaysFireEnterOnceStayEveryStepAndExitOnceOnBothSides) {
    GameObject& gate = GameObject::Create("Gate");
    // The gate is 0.5 deep and covers z 1.25 to 1.75, between the dog's start and the wall's
    // place.
    gate.GetTransform().SetPosition({0, 0.5f, 1.5f});
    auto& box = gate.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.SetSize({4, 1, 0.5f});
    // Re-enable so that the flag, read when enabled, applies.
    box.SetEnabled(false);
    box.SetEnabled(true);
    // With the wall switched off the dog can walk right through the gate and out on the far side,
    // which the exit event needs.
    wall->GetGameObject().SetActive(false);

    Heard heard;
    const engine::Collider* gateSaw = nullptr;
    const engine::Collider* dogSaw = nullptr;
    gate.AddComponent<kel::TriggerEnterMono>().Subscribe([&](engine::Collider& other) {
        heard.Add("enter");
        gateSaw = &other;
    });
    gate.AddComponent<kel::TriggerStayMono>().Subscribe([&](engine::Collider&) { heard.Add("stay"); });
    gate.AddComponent<kel::TriggerExitMono>().Subscribe([&](engine::Collider&) { heard.Add("exit"); });
    // The dog listens too, since both parties of an overlap are to be told, each about the other's
    // collider.
    dog->AddComponent<kel::TriggerEnterMono>().Subscribe([&](engine::Collider& other) { dogSaw = &other; });
    int collisions = 0;
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, [&](const engine::Collision&) { ++collisions; });

    // At 0.04 units a frame, 90 frames allow 3.6 units, well past the gate's far face.
    for (heard.frame = 0; heard.frame < 90; ++heard.frame) {
        body->SetVelocity({0, 0, 2});
        engine.RunFrame();
    }
    EXPECT_EQ(heard.Count("enter"), 1);
    EXPECT_EQ(heard.Count("exit"), 1);
    const int enter = heard.FrameOf("enter");
    const int exit = heard.FrameOf("exit");
    ASSERT_GE(enter, 0);
    // Requires at least one frame between enter and exit, so the stay checks below have something
    // to count.
    ASSERT_GT(exit, enter + 1);
    // One stay per step in between (one step per frame here), none outside.
    EXPECT_EQ(heard.Count("stay"), exit - enter - 1);
    // Both bounds are strict: with enter in frame 20 and exit in frame 45, the 24 stays must fall
    // in frames 21 to 44.
    for (const auto& [what, frame] : heard.events)
        if (what == "stay") {
            EXPECT_TRUE(frame > enter && frame < exit) << frame;
        }
    EXPECT_NE(gateSaw, nullptr);
    EXPECT_EQ(dogSaw, &box);
    EXPECT_EQ(collisions, 0);                              // a trigger pushes nothing and raises no contact
    EXPECT_GT(dog->GetTransform().GetPosition().z, 2.5f);  // walked through
}

TEST_F(Board, AColliderPairRaisesNoTriggerEvents) {
    int triggers = 0;
    dog->AddComponent<kel::TriggerEnterMono>().Subscribe([&](engine::Collider&) { ++triggers; });
    wall->GetGameObject().AddComponent<kel::TriggerEnterMono>();  // no subscriber: ignores everything
    int collisions = 0;
    kel::MonoEventListeners::KelOnCollisionEnter(*dog, [&](const engine::Collision&) { ++collisions; });
    WalkIntoTheWall();
    // Shows that the two did touch, so the zero trigger count below does not come from a missed
    // wall.
    EXPECT_EQ(collisions, 1);
    EXPECT_EQ(triggers, 0);
}

// A ball on a 2D body falling under gravity onto a static floor, with a sensor strip on the way.
struct Board2D : ::testing::Test {
    engine::Engine engine{enginetest::HeadlessConfig(0.02f)};
    engine::PhysicsSubsystem physics;
    GameObject* ball = nullptr;
    GameObject* floor = nullptr;
    GameObject* strip = nullptr;

    Board2D() {
        kel::RegisterCollisionRelays();
        engine.AddSubsystem(physics);
        floor = &GameObject::Create("Floor");
        // The floor is 1 high and centred at y = -1, so its top is at y = -0.5.
        floor->GetTransform().SetPosition({0, -1, 0});
        floor->AddComponent<engine::BoxCollider2D>().SetSize({10, 1});
        strip = &GameObject::Create("Strip");
        strip->GetTransform().SetPosition({0, 2, 0});
        auto& sensor = strip->AddComponent<engine::BoxCollider2D>();
        sensor.isTrigger = true;
        // Switched off and on so that the trigger flag, which is read when the collider is
        // enabled, takes effect. The ball's collider gets the same treatment after its radius is
        // set.
        sensor.SetEnabled(false);
        sensor.SetEnabled(true);
        ball = &GameObject::Create("Ball");
        // The ball starts above the strip at y = 2, so it passes through the sensor before it
        // lands.
        ball->GetTransform().SetPosition({0, 4, 0});
        ball->AddComponent<engine::Rigidbody2D>();
        ball->AddComponent<engine::CircleCollider2D>().radius = 0.25f;
        ball->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
        ball->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    }
    // As in Board, physics leaves the engine before the members are destroyed.
    ~Board2D() override { engine.RemoveSubsystem(physics); }
};

TEST_F(Board2D, ContactRelaysNameTheOtherPartyWithNormalsTowardsTheReceiver) {
    Heard heard;
    const engine::Collider2D* other = nullptr;
    glm::vec2 normal(0.0f);
    // The ball also crosses the sensor strip on its way down. Only the floor may raise a
    // collision, so a second enter would show up in the count below.
    ball->AddComponent<kel::CollisionEnter2D>().Subscribe([&](const engine::Collision2D& c) {
        heard.Add("enter");
        other = c.collider;
        // A failed ASSERT inside the lambda leaves only the handler, not the test, so
        // GetContact(0) is not reached when there are no contacts.
        ASSERT_GT(c.GetContactCount(), 0u);
        normal = c.GetContact(0).normal;
    });
    ball->AddComponent<kel::CollisionStay2D>().Subscribe(
        [&](const engine::Collision2D&) { heard.Add("stay"); });
    // The floor's relay hears of the same contact with the normal reversed: up for the ball, down
    // for the floor.
    floor->AddComponent<kel::CollisionEnter2D>().Subscribe([&](const engine::Collision2D& c) {
        heard.Add("floor");
        EXPECT_EQ(c.gameObject, ball);
        EXPECT_LT(c.GetContact(0).normal.y, -0.9f);  // the floor sees the ball from above
    });
    for (heard.frame = 0; heard.frame < 150; ++heard.frame) engine.RunFrame();
    EXPECT_EQ(heard.Count("enter"), 1);
    EXPECT_EQ(heard.Count("floor"), 1);
    EXPECT_EQ(other, floor->GetComponent<engine::Collider2D>());
    EXPECT_GT(normal.y, 0.9f);
    EXPECT_GT(heard.Count("stay"), 10);                      // resting on the floor
    // With a radius of 0.25 on a floor top at -0.5, the ball's centre should rest near y = -0.25,
    // inside the two bounds.
    EXPECT_GT(ball->GetTransform().GetPosition().y, -0.5f);  // held up by the floor
    EXPECT_LT(ball->GetTransform().GetPosition().y, 0.0f);
}

TEST_F(Board2D, TriggerRelaysFireOncePerOverlapAndStayPerStep) {
    Heard heard;
    strip->AddComponent<kel::TriggerEnterMono2D>().Subscribe([&](engine::Collider2D& other) {
        heard.Add("enter");
        EXPECT_EQ(&other.GetGameObject(), ball);
    });
    strip->AddComponent<kel::TriggerStayMono2D>().Subscribe([&](engine::Collider2D&) { heard.Add("stay"); });
    strip->AddComponent<kel::TriggerExitMono2D>().Subscribe([&](engine::Collider2D&) { heard.Add("exit"); });
    // Counts collisions with the strip only; the landing on the floor is expected and left out.
    int ballCollisions = 0;
    ball->AddComponent<kel::CollisionExit2D>();  // no subscriber
    ball->AddComponent<kel::TriggerEnterMono2D>().Subscribe(
        [&](engine::Collider2D& other) { EXPECT_EQ(&other.GetGameObject(), strip); });
    ball->AddComponent<kel::CollisionEnter2D>().Subscribe([&](const engine::Collision2D& c) {
        if (c.gameObject == strip) ++ballCollisions;
    });
    for (heard.frame = 0; heard.frame < 150; ++heard.frame) engine.RunFrame();
    EXPECT_EQ(heard.Count("enter"), 1);
    EXPECT_EQ(heard.Count("exit"), 1);
    const int enter = heard.FrameOf("enter");
    const int exit = heard.FrameOf("exit");
    // Also fails if neither event was heard, as FrameOf then gives -1 for both.
    ASSERT_GT(exit, enter);
    EXPECT_EQ(heard.Count("stay"), exit - enter - 1);
    // An overlap with a sensor must reach the trigger relays only, never the collision relays.
    EXPECT_EQ(ballCollisions, 0);
}

}  // namespace
