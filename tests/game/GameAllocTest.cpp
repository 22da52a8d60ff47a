#include <gtest/gtest.h>

#include "GameFixture.h"
#include "support/AllocationCounter.h"

namespace game_test {
namespace {

// Once a dog walks, a frame of the game's systems (and the engine under them) allocates nothing. One dog,
// clear of the others: frames in which bodies touch allocate in the physics contact collection, not in the
// game.
class GameAllocTest : public GameTest {};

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

}  // namespace
}  // namespace game_test
