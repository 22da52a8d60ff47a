/*
 * Drives a level with simulated taps and hand-made contacts and reads the outcome from the
 * components on the dogs' entities. A tap gives a resting dog DogMoveComp, whose free is 1 for
 * forwards and -1 for the way home. A head-on contact adds JumpBackComp and LastHitComp and tints
 * the dog red through DogHitComp. The next tap then uses up LastHitComp and walks the dog back to
 * StartPos. Tests press first, run frames on the host and check afterwards, since a press has no
 * effect until a frame runs.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/CollisionRelays.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraComponent.h"
#include "game/dogs/DogSerialized.h"
#include "game/dogs/DogTint.h"
#include "game/dogs/MoveSystem.h"
#include "input/FingerInput.h"

namespace game_test {
namespace {

using game::DogHitComp;
using game::DogMoveComp;
using game::JumpBackComp;
using game::LastHitComp;
using game::MoveComp;
using game::StartMoveComp;

// TestLevel1: "Dog (0)" at (0, -1) sits behind "Dog (1)" at (0, 0), both facing +Z; "Dog (2)" at (1, 1) faces
// -X with a clear way.
class DogMovementTest : public GameTest {
protected:
    void SetUp() override { Start("TestLevel1"); }
    // The untinted colour, to compare with the tinted one. DogMaterial indexes the list unchecked,
    // so it must be in range here.
    glm::vec4 SkinColor(const std::string& dog) {
        const MoveComp& m = Dog(dog).GetComponent<MoveComp>();
        return m.SkinMaterials[static_cast<std::size_t>(m.DogMaterial)].color;
    }
    // Tells rest from motion: a resting dog's body is kinematic, and a walking one's is not, so
    // that physics can move it.
    bool Kinematic(const std::string& dog) {
        return DogObject(dog).GetComponent<engine::Rigidbody>()->IsKinematic();
    }
};

TEST_F(DogMovementTest, OneTapStartsOneDogAndTappingAWalkingDogDoesNothing) {
    ASSERT_EQ(DogCount(), 3);
    EXPECT_TRUE(Kinematic("Dog (1)"));
    const glm::vec2 at = ScreenPointOf("Dog (1)");
    // Pressed without a release, so the finger stays down over the next frames and shows that
    // holding doesn't count as more taps.
    input.PressAt(at, -1);
    host->RunFrame();
    kel::Entity dog = Dog("Dog (1)");
    ASSERT_TRUE(dog.HasComponent<DogMoveComp>());
    EXPECT_FALSE(dog.HasComponent<StartMoveComp>());
    EXPECT_FALSE(Dog("Dog (0)").HasComponent<DogMoveComp>());
    EXPECT_FALSE(Dog("Dog (2)").HasComponent<DogMoveComp>());
    EXPECT_FALSE(Kinematic("Dog (1)"));
    const MoveComp& move = dog.GetComponent<MoveComp>();
    // The dog starts and gets its first acceleration in the same frame, so the speed is already
    // one step above the minimum.
    EXPECT_FLOAT_EQ(move.speed, move.minspeed + move.acceleration * engine::Time::DeltaTime());
    EXPECT_EQ(dog.GetComponent<DogMoveComp>().free, 1);
    EXPECT_NEAR(dog.GetComponent<DogMoveComp>().direction.z, 1.0f, 1e-5f);

    // A held finger starts nothing more; the speed keeps rising.
    host->RunFrames(3);
    input.ReleaseAt(at, -1);
    host->RunFrames(3);
    const float before = dog.GetComponent<MoveComp>().speed;
    EXPECT_GT(before, move.minspeed);
    TapDog("Dog (1)");
    // A restarted walk would drop back to about minspeed; a speed still above the earlier one
    // shows that the tap was ignored.
    EXPECT_GT(dog.GetComponent<MoveComp>().speed, before);
    EXPECT_EQ(dog.GetComponent<DogMoveComp>().free, 1);
}

// With "Dog (2)" standing between the camera and the body of "Dog (0)", one tap's sphere hits both: the dog
// first in the filter's order starts, not the nearer one.
TEST_F(DogMovementTest, ATapThroughTwoDogsStartsTheFirstInFilterOrder) {
    // The order is read from the same kind of query over MoveComp, and the test stops if Dog (0)
    // doesn't come first, because the result would then prove nothing.
    std::vector<std::string> order;
    kel::Q(World()).For<MoveComp>(
        [&](kel::Entity e, MoveComp&) { order.push_back(kel::GetGameObject(e)->GetName()); });
    const auto first = std::find(order.begin(), order.end(), "Dog (0)");
    ASSERT_LT(first, std::find(order.begin(), order.end(), "Dog (2)"));

    engine::Transform& near = DogObject("Dog (2)").GetTransform();
    const glm::vec3 far = DogObject("Dog (0)").GetTransform().Find("body")->GetPosition();
    const glm::vec3 eye = engine::CameraComponent::GetMain()->GetTransform().GetPosition();
    const glm::vec3 bodyOffset = near.Find("body")->GetPosition() - near.GetPosition();
    // The aim is to put the body, not the root, halfway between camera and far dog. Taking the
    // body's offset off the midpoint does that: for a midpoint height of 5 and an offset of 1, the
    // root goes to 4.
    near.SetPosition(glm::mix(eye, far, 0.5f) - bodyOffset);
    // Both dogs must project to within a pixel of each other, or the tap would hit just one of
    // them.
    ASSERT_LT(glm::distance(ScreenPointOf("Dog (2)"), ScreenPointOf("Dog (0)")), 1.0f);

    input.PressAt(ScreenPointOf("Dog (0)"), -1);
    host->RunFrame();
    EXPECT_TRUE(Dog("Dog (0)").HasComponent<DogMoveComp>());
    EXPECT_FALSE(Dog("Dog (2)").HasComponent<DogMoveComp>());
}

TEST_F(DogMovementTest, ATapOverTheUserInterfaceStartsNoDog) {
    // The HUD's restart button, top left: it reloads the level and no dog moves.
    host->Tap({22 + 42, 960 - 30 - 42});
    EXPECT_EQ(flow.reloads, 1);
    for (const char* d : {"Dog (0)", "Dog (1)", "Dog (2)"})
        EXPECT_FALSE(Dog(d).HasComponent<DogMoveComp>()) << d;
}

TEST_F(DogMovementTest, ADogKeptForATutorialIgnoresTaps) {
    // This component alone holds the dog back; its way is the same as in the first test, where a
    // tap starts it.
    Dog("Dog (1)").AddComponent<game::DogTapComp>();
    TapDog("Dog (1)");
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<DogMoveComp>());
}

TEST_F(DogMovementTest, HeadOnHitBouncesTintsRedForTheWholeJumpThenFades) {
    TapDog("Dog (0)");
    kel::Entity dog = Dog("Dog (0)");
    // The frame limit turns a bounce that never comes into a failure instead of an endless loop.
    ASSERT_TRUE(host->RunUntil([&] { return dog.HasComponent<JumpBackComp>(); }, 120));
    EXPECT_TRUE(dog.HasComponent<LastHitComp>());
    EXPECT_TRUE(dog.HasComponent<DogMoveComp>());
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<DogMoveComp>()) << "a resting dog hit from behind stays put";

    // Tapping it while it jumps back does nothing.
    TapDog("Dog (0)");
    int jumpFrames = 0;
    while (dog.HasComponent<JumpBackComp>() && jumpFrames < 200) {
        // Set to 0.4 by the jump back, then faded once by the tint pass of the same frame.
        ASSERT_TRUE(dog.HasComponent<DogHitComp>());
        const float red = dog.GetComponent<DogHitComp>().redAmount;
        EXPECT_FLOAT_EQ(red, 0.4f - engine::Time::DeltaTime() * 0.9f);
        const glm::vec4 c = game::DogTint::ModelColor(dog.GetComponent<MoveComp>());
        // The tint leaves red as it is and scales green and blue by one minus the amount: a green
        // of 0.8 with an amount of 0.25 becomes 0.6.
        const glm::vec4 skin = SkinColor("Dog (0)");
        EXPECT_NEAR(c.r, skin.r, 1e-5f);
        EXPECT_NEAR(c.g, skin.g * (1.0f - red), 1e-5f);
        EXPECT_NEAR(c.b, skin.b * (1.0f - red), 1e-5f);
        // The jump back sets the velocity after the walk did, so the dog moves backwards.
        if (jumpFrames > 0) {
            // The first pass is left out because the component has only just been added and the
            // velocity may still be that of the walk. After that, a negative dot product means
            // motion against the stored direction.
            const glm::vec3 v = DogObject("Dog (0)").GetComponent<engine::Rigidbody>()->GetVelocity();
            EXPECT_LT(glm::dot(v, dog.GetComponent<JumpBackComp>().direction), 0.0f) << jumpFrames;
        }
        host->RunFrame();
        ++jumpFrames;
    }
    // The end of the jump also ends the walk, and the body is kinematic again, so the dog can be
    // tapped anew.
    EXPECT_FALSE(dog.HasComponent<DogMoveComp>());
    EXPECT_TRUE(Kinematic("Dog (0)"));

    // Fades: the amount falls every frame and is gone after about 1.1 s.
    float last = 0.41f;
    int fadeFrames = 0;
    while (dog.HasComponent<DogHitComp>() && fadeFrames < 200) {
        const float red = dog.GetComponent<DogHitComp>().redAmount;
        // The starting value of 0.41 lies just above the 0.4 set by the jump, so the first
        // comparison holds as well.
        EXPECT_LT(red, last);
        last = red;
        host->RunFrame();
        ++fadeFrames;
    }
    EXPECT_NEAR(fadeFrames * engine::Time::DeltaTime(), 1.1f, 0.1f);
    // Compared exactly, since without DogHitComp the plain skin colour is expected and not a
    // nearly faded tint.
    const glm::vec4 c = game::DogTint::ModelColor(dog.GetComponent<MoveComp>());
    EXPECT_EQ(c, SkinColor("Dog (0)"));
}

TEST_F(DogMovementTest, BlockedDogWalksHomeAndStopsExactlyAtItsStartThenGoesOnceTheWayIsClear) {
    kel::Entity dog = Dog("Dog (0)");
    const glm::vec3 start = dog.GetComponent<MoveComp>().StartPos;
    TapDog("Dog (0)");
    ASSERT_TRUE(host->RunUntil([&] { return dog.HasComponent<JumpBackComp>(); }, 120));
    ASSERT_TRUE(RunUntilResting("Dog (0)"));
    // The mark outlasts the bounce, and it is what makes the next tap lead home instead of
    // forwards.
    ASSERT_TRUE(dog.HasComponent<LastHitComp>());
    ASSERT_NE(DogObject("Dog (0)").GetTransform().GetPosition(), start)
        << "the bounce leaves it short of home";

    const glm::vec2 at = ScreenPointOf("Dog (0)");
    // Pressed by hand with a single frame, because the way home is short and the walk could be
    // over before the checks if more frames ran.
    input.PressAt(at, -1);
    host->RunFrame();
    input.ReleaseAt(at, -1);
    EXPECT_FALSE(dog.HasComponent<LastHitComp>());
    ASSERT_TRUE(dog.HasComponent<DogMoveComp>())
        << "home after one frame from "
        << glm::distance(start, DogObject("Dog (0)").GetTransform().GetPosition());
    EXPECT_EQ(dog.GetComponent<DogMoveComp>().free, -1);
    ASSERT_TRUE(RunUntilResting("Dog (0)"));
    // Exact equality is intended: the dog must land on StartPos itself, as small errors would
    // otherwise add up over repeated bounces.
    EXPECT_EQ(DogObject("Dog (0)").GetTransform().GetPosition(), start);
    EXPECT_TRUE(Kinematic("Dog (0)"));

    // The dog in front leaves; the next tap sends this one forwards and off the board.
    TapDog("Dog (1)");
    ASSERT_TRUE(host->RunUntil([&] { return !Dog("Dog (1)").IsAlive(); }, 300));
    TapDog("Dog (0)");
    ASSERT_TRUE(dog.HasComponent<DogMoveComp>());
    // The walk home left no hit mark behind, so this tap goes forwards again.
    EXPECT_EQ(dog.GetComponent<DogMoveComp>().free, 1);
    EXPECT_TRUE(host->RunUntil([&] { return !dog.IsAlive(); }, 300));
    EXPECT_EQ(DogCount(), 1);
}

// Contacts handed to the walking dog's handler: only those against the walking direction turn it back.
TEST_F(DogMovementTest, ContactsTurnTheDogBackOnlyWhenHeadOn) {
    // Each case expects two separate results: marked for touching any entity while walking,
    // jumpsBack only when the contact also opposes the walk.
    struct Case {
        const char* what;
        glm::vec3 normal;  // from the other collider towards the dog; the dog walks -X
        bool other;        // the other collider belongs to an entity
        bool jumpsBack;
        bool marked;
    };
    // The dog walks along -X, so a normal of (-cos a, 0, sin a) lies exactly a degrees from its
    // direction. Head-on is 180, side 90 and rear 0; 91 must not turn the dog and 93 must, which
    // puts the limit between them.
    const float a91 = glm::radians(91.0f), a93 = glm::radians(93.0f);
    const Case cases[] = {
        {"head-on", {1, 0, 0}, true, true, true},
        {"side", {0, 0, 1}, true, false, true},
        {"rear", {-1, 0, 0}, true, false, true},
        {"91 degrees", {-std::cos(a91), 0, std::sin(a91)}, true, false, true},
        {"93 degrees", {-std::cos(a93), 0, std::sin(a93)}, true, true, true},
        {"not an entity", {1, 0, 0}, false, false, false},
    };
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    wall.AddComponent<engine::BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("TestLevel1");
        input.PressAt(ScreenPointOf("Dog (2)"), -1);
        host->RunFrame();
        input.ReleaseAt(ScreenPointOf("Dog (2)"), -1);
        kel::Entity dog = Dog("Dog (2)");
        ASSERT_TRUE(dog.HasComponent<DogMoveComp>());
        // The collider sits on the dog's child object, so the handler has to get from the body to
        // the entity it belongs to. The wall has no entity.
        engine::GameObject* otherGo = c.other
                                          ? &DogObject("Dog (1)").GetTransform().Find("body")->GetGameObject()
                                          : engine::GameObject::Find("Wall");
        // Start loads the level anew for each case, so the wall made before the loop may be gone
        // by now.
        if (otherGo == nullptr) {
            engine::GameObject& w = engine::GameObject::Create("Wall");
            w.AddComponent<engine::BoxCollider>();
            otherGo = &w;
        }
        engine::Collision hit;
        hit.collider = otherGo->GetComponent<engine::Collider>();
        hit.gameObject = otherGo;
        hit.contacts.push_back({DogObject("Dog (2)").GetTransform().GetPosition(), c.normal, 0.0f});
        // Calls the listener directly, without a physics step, so the normal is exactly the one in
        // the table and the components can be checked at once.
        DogObject("Dog (2)").GetComponent<kel::CollisionEnter>()->listener.Invoke(hit);
        EXPECT_EQ(dog.HasComponent<JumpBackComp>(), c.jumpsBack);
        EXPECT_EQ(dog.HasComponent<LastHitComp>(), c.marked);
        // Even a dog that jumps back keeps its walk component until the jump is over.
        EXPECT_TRUE(dog.HasComponent<DogMoveComp>());
        if (c.jumpsBack) {
            EXPECT_NE(engine::GameObject::Find("HitEffect(Clone)"), nullptr);
        }
    }
}

// The test cube of the board: it follows a drag off the widgets and jumps when the finger lifts.
TEST_F(DogMovementTest, TheTestCubeFollowsADragAndJumpsOnRelease) {
    engine::GameObject& cube = engine::GameObject::Create("Cube");
    cube.AddComponent<kel::GameObjectEntity>();
    cube.AddComponent<game::CubeSerialized>().component.speed = 2.0f;
    // The cube was created after the level loaded, so it has no entity until this binds it. Its
    // speed is set beforehand.
    Controller().LoadGameObjectEntities();
    ASSERT_TRUE(cube.GetComponent<kel::GameObjectEntity>()->entity.HasComponent<game::CubeComp>());
    const glm::vec3 start = cube.GetTransform().GetPosition();

    const glm::vec2 at{270, 300};
    input.PressAt(at, -1);
    host->RunFrame();
    input.MoveTo(at + glm::vec2(40, 25), -1);
    host->RunFrame();
    // Read right after the frame that saw the move, as the delta belongs to that frame. Screen x
    // moves the cube along world x and screen y along world z, both times the speed: 0.1 inch at
    // speed 2 gives 0.2 units.
    const glm::vec2 inches = kel::FingerInput::Default().DeltaInch();
    ASSERT_GT(inches.x, 0.0f);
    const glm::vec3 dragged = cube.GetTransform().GetPosition();
    EXPECT_NEAR(dragged.x - start.x, inches.x * 2.0f, 1e-4f);
    EXPECT_NEAR(dragged.z - start.z, inches.y * 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(dragged.y, start.y);

    input.ReleaseAt(at + glm::vec2(40, 25), -1);
    host->RunFrames(30);
    // Seen mid-jump after 30 frames; after 40 more the cube must be back at its starting height,
    // neither sunk nor still in the air.
    EXPECT_GT(cube.GetTransform().GetPosition().y, start.y + 1.0f) << "half way up the jump";
    host->RunFrames(40);
    EXPECT_NEAR(cube.GetTransform().GetPosition().y, start.y, 1e-4f);
    EXPECT_EQ(DogCount(), 3);
}

// The products near 1e-15 bracket the cut-off below which no angle is computed. Returning 0 there
// avoids a division by almost zero, whose result could be no number at all.
TEST(DogAngleTest, DegreesBetweenVectorsAndZeroForNearlyNullOnes) {
    struct Case {
        glm::vec3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},   {{0, 0, 2}, {0, 0, 5}, 0.0f}, {{1, 0, 0}, {0, 0, 1}, 90.0f},
        {{1, 0, 0}, {0, 0, 1e-7f}, 90.0f},  // squared lengths multiply to 1e-14: still measured
        {{1, 0, 0}, {0, 0, 1e-8f}, 0.0f},   // 1e-16: too small to have a direction
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(game::MoveSystem::Angle(c.a, c.b), c.degrees, 1e-3f)
            << c.a.x << "," << c.a.z << " / " << c.b.x << "," << c.b.z;
}

TEST_F(DogMovementTest, AContactOfARestingDogIsIgnored) {
    engine::Collision hit;
    engine::GameObject& other = DogObject("Dog (0)").GetTransform().Find("body")->GetGameObject();
    hit.collider = other.GetComponent<engine::Collider>();
    hit.gameObject = &other;
    // Dog (1) faces +Z, so this normal would be head-on if it were walking. The missing walk is
    // thus the sole reason for ignoring it.
    hit.contacts.push_back({{0, 0, 0}, {0, 0, -1}, 0.0f});
    DogObject("Dog (1)").GetComponent<kel::CollisionEnter>()->listener.Invoke(hit);
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<LastHitComp>());
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<JumpBackComp>());
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(DogMovementTest, ABadSkinIndexIsAnErrorNamingTheObjectAndFieldNotACrash) {
    std::vector<std::string> errors;
    // The callback writes into a local list by reference, so it must be unsubscribed before the
    // test returns.
    const auto id = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    kel::Entity dog = Dog("Dog (2)");
    // An index past the end of the skin list. The spawn component added next makes the dog's
    // set-up read it in the following frame.
    dog.GetComponent<MoveComp>().DogMaterial = 9;
    dog.AddComponent<game::DogSpawnComp>();
    host->RunFrame();
    engine::Log::Unsubscribe(id);
    bool named = false;
    // One message has to contain both names; a dog named in one error and the field in another
    // would not count.
    for (const std::string& e : errors)
        named =
            named || (e.find("Dog (2)") != std::string::npos && e.find("DogMaterial") != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_TRUE(dog.IsAlive());
}

}  // namespace
}  // namespace game_test
