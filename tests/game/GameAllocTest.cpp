#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "GameFixture.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace game_test {
namespace {

// Once a dog walks, a frame of the game's systems (and the engine under them) allocates nothing: a dog clear
// of the others, and a dog walking pressed against the side of a resting one (contacts every step).
class GameAllocTest : public GameTest {};

// Counts the steps in which its object's body touches something.
struct StayCounter : engine::Component, engine::CollisionListener {
    int stays = 0;
    void OnCollisionStay(const engine::Collision& c) override {
        stays += static_cast<int>(c.GetContactCount() > 0);
    }
};

TEST_F(GameAllocTest, WalkingFramesAllocateNothingOnceWarm) {
    Start("TestLevel3");
    TapDog("Dog (1)");
    host->RunFrames(5);
    const std::size_t before = kel_test::AllocationCount();
    host->RunFrames(10);
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    Controller().SetEnabled(false);
    host->RunFrames(2);
    const std::size_t off = kel_test::AllocationCount();
    host->RunFrames(10);
    EXPECT_EQ(kel_test::AllocationCount() - off, 0u) << "without the level controller";
    Controller().SetEnabled(true);
    EXPECT_TRUE(Dog("Dog (1)").HasComponent<game::DogMoveComp>());
}

TEST_F(GameAllocTest, FramesWithADogPressedAgainstAnotherAllocateNothingOnceWarm) {
    Start("TestLevelSideBySide");  // Dog (0) walks slowly along Dog (1), their sides overlapping
    TapDog("Dog (0)");
    StayCounter& contacts = DogObject("Dog (0)").AddComponent<StayCounter>();
    host->RunFrames(30);
    kel::Entity dog = Dog("Dog (0)");
    ASSERT_TRUE(dog.HasComponent<game::DogMoveComp>());
    ASSERT_FALSE(dog.HasComponent<game::JumpBackComp>()) << "a side contact does not turn it back";
    const engine::GameObject* other = &DogObject("Dog (1)").GetTransform().Find("body")->GetGameObject();
    const auto touching = [&] {
        const engine::Transform* body = DogObject("Dog (0)").GetTransform().Find("body");
        std::array<engine::Collider*, 8> found{};
        const int n = engine::Physics::OverlapBoxNonAlloc(body->GetPosition(), {0.23f, 0.25f, 0.4f}, found);
        for (int i = 0; i < n; ++i)
            if (&found[static_cast<std::size_t>(i)]->GetGameObject() == other) return true;
        return false;
    };
    ASSERT_TRUE(touching());
    const int staysBefore = contacts.stays;
    const std::size_t before = kel_test::AllocationCount();
    const std::uint64_t libraryBefore = engine::PhysicsWorld::LibraryAllocationCount();
    host->RunFrames(30);
    EXPECT_GE(contacts.stays - staysBefore, 24) << "touching in every step of the 30 frames";
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    EXPECT_EQ(engine::PhysicsWorld::LibraryAllocationCount() - libraryBefore, 0u)
        << "inside the physics library";
    EXPECT_TRUE(touching()) << "still pressed together";
    EXPECT_TRUE(dog.HasComponent<game::DogMoveComp>());
}

// The first level's tutorial waits for its tap: the hand, the highlight and the tap cast move every frame,
// and allocate nothing doing so.
TEST_F(GameAllocTest, TutorialFramesWaitingForTheTapAllocateNothingOnceWarm) {
    Start("../../../content/levels/Level1");
    host->RunFrames(10);
    ASSERT_TRUE(Dog("Dog (2)").HasComponent<game::DogTapComp>());
    const std::size_t before = kel_test::AllocationCount();
    host->RunFrames(20);
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace game_test
