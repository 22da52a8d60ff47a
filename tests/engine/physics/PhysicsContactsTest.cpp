/*
 * Checks which contact events a PhysicsWorld reports, to whom, and with what normals. The Contacts
 * fixture installs handlers that copy begin and end events into two lists; the tests then drive
 * bodies with velocities or poses, call Step, and search the lists. A reported touch gives two
 * events, one from each collider's side, with the normal pointing from the other collider towards
 * self. Handlers run inside Step, which is why the last test checks what they may do to the world
 * while it is stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BodyId;
using engine::ColliderId;
using engine::ContactEvent;
using engine::PhysicsWorld;
using engine::Pose;

// Keeps its own copy of the contact points, so they can be examined after the handler has
// returned. End events are stored with no points.
struct Recorded {
    ColliderId self, other;
    BodyId selfBody;
    std::vector<engine::ContactPoint> points;
};

// Records begin and end events the way a game handler would see them.
struct Contacts : ::testing::Test {
    PhysicsWorld world;
    std::vector<Recorded> begins, ends;

    Contacts() {
        // The lambdas capture the fixture itself, so events land in the lists of the test that is
        // running. A test that sets its own begin handler replaces this one, and begins then stays
        // empty.
        world.SetContactBeginHandler([this](const ContactEvent& e) {
            begins.push_back({e.self, e.other, e.selfBody, {e.points.begin(), e.points.end()}});
        });
        world.SetContactEndHandler([this](const ContactEvent& e) {
            ends.push_back({e.self, e.other, e.selfBody, {}});
        });
    }

    // Counts ordered pairs: (a, b) and (b, a) are separate events, so tests ask for both to see
    // that each side was told.
    int Count(const std::vector<Recorded>& list, ColliderId self, ColliderId other) const {
        int n = 0;
        for (const Recorded& r : list) n += (r.self == self && r.other == other) ? 1 : 0;
        return n;
    }
    // Finds the earliest begin event seen from this collider, whatever it touched, or null if
    // there is none. The pointer refers into begins, so finish reading it before another Step can
    // append to the list and move its elements.
    const Recorded* First(ColliderId self) const {
        for (const Recorded& r : begins)
            if (r.self == self) return &r;
        return nullptr;
    }

    // A walking dog: a dynamic box, no gravity, rotation frozen, on layer "Player".
    BodyId Dog(glm::vec3 at, ColliderId& collider) {
        engine::BodyDesc d;
        d.pose.position = at;
        d.useGravity = false;
        d.constraints = engine::RigidbodyConstraints::FreezeRotation;
        const BodyId body = world.CreateBody(d);
        // The identity pose centres the collider on the body, so the body's position is also the
        // middle of the box. The collider id goes out through the reference because the return
        // value is the body.
        collider = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}, {}, 8}, body, Pose{});
        return body;
    }
};

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN; the
// clamp prevents that. Neither vector may be zero, since both are normalised.
float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST_F(Contacts, HeadOnContactBeginsOnceWithNormalAgainstTheWalk) {
    const ColliderId wall = world.CreateCollider({engine::BoxShape{{2, 1, 0.5f}}}, Pose{{0, 0, 3}});
    ColliderId dogCollider;
    const BodyId dog = Dog({0, 0, 0}, dogCollider);
    const glm::vec3 walk(0, 0, 1);
    for (int i = 0; i < 150; ++i) {  // keeps pushing into the wall for a long while
        // The velocity is set again before each step because the wall takes it away. At 4 * 0.02 =
        // 0.08 per step, the dog's front face covers the gap of 2 in about 25 steps, leaving some
        // 125 steps in which the contact must neither end nor begin anew.
        world.SetVelocity(dog, 4.0f * walk);
        world.Step();
    }
    EXPECT_EQ(Count(begins, dogCollider, wall), 1);
    EXPECT_EQ(Count(begins, wall, dogCollider), 1);
    EXPECT_TRUE(ends.empty());

    const Recorded* mine = First(dogCollider);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->selfBody, dog);
    ASSERT_FALSE(mine->points.empty());
    for (const auto& p : mine->points) {
        EXPECT_NEAR(glm::distance(p.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
        EXPECT_NEAR(p.point.z, 2.5f, 0.1f);
    }
    // A head-on normal is about 180 degrees from the walk and a sideways one about 90, so 92
    // separates the two with a little room for error. The next test checks the other side of this
    // limit.
    EXPECT_GT(AngleDegrees(walk, mine->points[0].normal), 92.0f);
    const Recorded* its = First(wall);
    ASSERT_NE(its, nullptr);
    // A collider created without a body reports BodyId::None as its own body.
    EXPECT_EQ(its->selfBody, BodyId::None);
    EXPECT_NEAR(glm::distance(its->points[0].normal, glm::vec3(0, 0, 1)), 0.0f, 1e-3f);
    // The wall stopped the dog.
    EXPECT_LT(world.GetBodyPose(dog).position.z, 2.05f);
}

TEST_F(Contacts, SideContactHasASidewaysNormal) {
    ColliderId dogCollider;
    const BodyId dog = Dog({0, 0, 0}, dogCollider);
    engine::BodyDesc pusher;
    pusher.pose.position = {2, 0, 0};
    pusher.isKinematic = true;
    const BodyId side = world.CreateBody(pusher);
    const ColliderId sideCollider = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, side, Pose{});
    const glm::vec3 walk(0, 0, 1);
    for (int i = 0; i < 40 && begins.empty(); ++i) {
        world.SetVelocity(dog, 0.5f * walk);
        const glm::vec3 dogAt = world.GetBodyPose(dog).position;
        // Closes in by 0.05 per step, so the gap of 1 between the faces is gone after about 20 of
        // the 40 allowed steps. Copying the dog's z keeps the two boxes side by side, which makes
        // the contact fall on the side faces and not on a corner.
        world.SetBodyPose(side, Pose{{2.0f - 0.05f * float(i + 1), 0, dogAt.z}});
        world.Step();
    }
    const Recorded* mine = First(dogCollider);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->other, sideCollider);
    EXPECT_NEAR(glm::distance(mine->points[0].normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-2f);
    EXPECT_LT(AngleDegrees(walk, mine->points[0].normal), 92.0f);
}

TEST_F(Contacts, SeparationEndsAndTouchingAgainBeginsAgain) {
    const ColliderId floor = world.CreateCollider({engine::BoxShape{{5, 0.5f, 5}}}, Pose{{0, -0.5f, 0}});
    engine::BodyDesc d;
    d.pose.position = {0, 1.0f, 0};
    const BodyId box = world.CreateBody(d);
    const ColliderId boxCollider = world.CreateCollider({engine::BoxShape{glm::vec3(0.25f)}}, box, Pose{});
    for (int i = 0; i < 100; ++i) world.Step();  // falls, lands, rests
    EXPECT_EQ(Count(begins, boxCollider, floor), 1);
    const Recorded* mine = First(boxCollider);
    ASSERT_NE(mine, nullptr);
    EXPECT_NEAR(glm::distance(mine->points[0].normal, glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(world.GetBodyPose(box).position.y, 0.25f, 0.02f);

    int stays = 0;
    // The handler refers to the local counter and also hears the floor's side of the contact, so
    // it filters on self. It is removed once the count is checked, as the world outlives that
    // local.
    world.SetContactStayHandler([&](const ContactEvent& e) {
        if (e.self == boxCollider) ++stays;
        EXPECT_FALSE(e.points.empty());
    });
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_EQ(stays, 3);
    world.SetContactStayHandler(nullptr);

    world.SetBodyPose(box, Pose{{0, 2, 0}});
    // A teleport does not clear the velocity by itself in this test's terms, so it is set to zero
    // to start the second fall from rest. From y = 2 the box drops 1.75, about 0.6 s, well within
    // the 100 steps that follow.
    world.SetVelocity(box, {0, 0, 0});
    world.Step();
    EXPECT_EQ(Count(ends, boxCollider, floor), 1);
    EXPECT_EQ(Count(ends, floor, boxCollider), 1);
    for (int i = 0; i < 100; ++i) world.Step();
    EXPECT_EQ(Count(begins, boxCollider, floor), 2);
    EXPECT_EQ(Count(ends, boxCollider, floor), 1);
}

// Bullet drops contacts without a dynamic party unless told otherwise; these pairs must be reported.
TEST_F(Contacts, KinematicPairsAreReported) {
    const ColliderId wall = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, Pose{{0, 0, 3}});
    engine::BodyDesc k;
    k.isKinematic = true;
    const BodyId mover = world.CreateBody(k);
    const ColliderId moverCollider = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, mover, Pose{});
    k.pose.position = {3, 0, 0};
    const BodyId still = world.CreateBody(k);
    const ColliderId stillCollider = world.CreateCollider({engine::SphereShape{0.5f}}, still, Pose{});

    // Kinematic against static: driven by poses only, it sinks into the wall.
    for (int i = 1; i <= 40; ++i) {
        // The wall's near face is at z = 2.5 and the mover's half-extent is 0.5, so the boxes
        // overlap once the centre passes z = 2, on step 34. At step 40 the centre is at 2.4, which
        // is 0.4 deep.
        world.SetBodyPose(mover, Pose{{0, 0, 0.06f * float(i)}});
        world.Step();
    }
    EXPECT_EQ(Count(begins, moverCollider, wall), 1);
    EXPECT_EQ(Count(begins, wall, moverCollider), 1);
    const Recorded* mine = First(moverCollider);
    ASSERT_NE(mine, nullptr);
    EXPECT_NEAR(glm::distance(mine->points[0].normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
    EXPECT_NEAR(world.GetBodyPose(mover).position.z, 2.4f, 1e-4f);  // nothing pushed it back

    // Kinematic against kinematic.
    world.SetBodyPose(mover, Pose{{2.2f, 0, 0}});
    // One step must deliver both changes: the mover has left the wall, and at x = 2.2 its face
    // reaches 2.7, past the sphere's edge at 2.5.
    world.Step();
    EXPECT_EQ(Count(ends, moverCollider, wall), 1);
    EXPECT_EQ(Count(begins, moverCollider, stillCollider), 1);
    EXPECT_EQ(Count(begins, stillCollider, moverCollider), 1);
    const Recorded* sphereSide = First(stillCollider);
    ASSERT_NE(sphereSide, nullptr);
    EXPECT_NEAR(glm::distance(sphereSide->points[0].normal, glm::vec3(1, 0, 0)), 0.0f, 1e-3f);

    // Two static colliders never report.
    world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, Pose{{0, 0, 3.5f}});
    world.Step();
    // The new box overlaps the wall, so a begin event between those two would be an entry without
    // the mover.
    for (const Recorded& r : begins) EXPECT_TRUE(r.self == moverCollider || r.other == moverCollider);
}

TEST_F(Contacts, EventsNameTheTouchingColliderOfACompoundBody) {
    // A dog body with two colliders: the "body" in the middle and a "stick" ahead of it.
    engine::BodyDesc d;
    d.useGravity = false;
    d.constraints = engine::RigidbodyConstraints::FreezeRotation;
    const BodyId dog = world.CreateBody(d);
    const ColliderId body = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, dog, Pose{});
    const ColliderId stick = world.CreateCollider({engine::BoxShape{{0.5f, 0.1f, 0.1f}}, {0, 0, 0.2f}, 1},
                                                  dog, Pose{{0, 0, 0.5f}});
    // The collider's world pose leaves out the shape's own centre offset: it reads z = 0.5,
    // although the stick's box is centred at 0.5 + 0.2 = 0.7.
    EXPECT_EQ(world.GetColliderWorldPose(stick).position, glm::vec3(0, 0, 0.5f));
    const ColliderId left = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, Pose{{-1.2f, 0, 0}});
    const ColliderId ahead = world.CreateCollider({engine::BoxShape{glm::vec3(0.5f)}}, Pose{{0, 0, 1.8f}});
    for (int i = 0; i < 80; ++i) {
        // Each step moves the dog 0.01 left and 0.01 ahead. Its middle box meets the left one
        // after about 20 steps, the stick meets the one ahead after about 50. The stick starts at
        // z = 0.6, beyond the left box's end at 0.5, and it stops the dog before the middle box
        // can reach the one ahead.
        world.SetVelocity(dog, {-0.5f, 0, 0.5f});
        world.Step();
    }
    EXPECT_EQ(Count(begins, body, left), 1);
    EXPECT_EQ(Count(begins, stick, ahead), 1);
    EXPECT_EQ(Count(begins, body, ahead), 0);
    EXPECT_EQ(Count(begins, stick, left), 0);
    const Recorded* s = First(stick);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->selfBody, dog);
    EXPECT_NEAR(glm::distance(s->points[0].normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
}

TEST_F(Contacts, HandlersMayDestroyWhatTheyTouch) {
    const ColliderId floor = world.CreateCollider({engine::BoxShape{{5, 0.5f, 5}}}, Pose{{0, -0.5f, 0}});
    engine::BodyDesc d;
    d.pose.position = {0, 0.3f, 0};
    const BodyId box = world.CreateBody(d);
    const ColliderId boxCollider = world.CreateCollider({engine::BoxShape{glm::vec3(0.25f)}}, box, Pose{});
    int calls = 0;
    world.SetContactBeginHandler([&](const ContactEvent& e) {
        ++calls;
        // Stepping from inside a handler must be refused with an error, not run as a nested step.
        EXPECT_THROW(world.Step(), std::logic_error);
        // The event may come from either side, so the box's body is self or other. Destroying a
        // body leaves its colliders in the world, so the collider is destroyed separately.
        world.DestroyBody(e.selfBody == box ? box : e.otherBody);
        world.DestroyCollider(boxCollider);
    });
    for (int i = 0; i < 20; ++i) world.Step();
    EXPECT_EQ(calls, 1);  // the other side's event was dropped: its partner is gone
    EXPECT_FALSE(world.IsValid(box));
    EXPECT_TRUE(world.IsValid(floor));
}

}  // namespace
