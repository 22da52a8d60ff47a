// The hint's query over dogs where they stand: bumped dogs off their cells, walking dogs, lanes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/hint/HintBoard.h"
#include "game/hint/HintSolver.h"

namespace game_test {
namespace {

using game::HintDog;
using game::HintSolver;

// One cell is one unit, and up is +y.
const glm::vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0};

// Each case gives the dogs, the indices expected in dog 0's way and the index to hint, -1 for
// none. The pick need not be the first free dog: in the crossing case dog 0 is free, yet 2 is
// expected, because dog 2 at (-1, 1) stands in the row along which dog 1 walks left from (2, 1).
// Lane width shows in the crossing dogs: at x = 0.3 one blocks the lane at x = 0, at 0.7 it does
// not.
TEST(HintSolverTest, LanesFromWhereTheDogsStand) {
    struct Case {
        std::string name;
        std::vector<HintDog> dogs;
        std::vector<int> inFirstDogsWay;
        int pick;
    };
    // Dog 0 stands at the origin facing up unless the case says otherwise.
    const Case cases[] = {
        {"two in a column: the front one leaves", {{{0, 0}, kUp}, {{0, 1}, kUp}}, {1}, 1},
        {"a dog behind is not in the way", {{{0, 1}, kUp}, {{0, 0}, kUp}}, {}, 0},
        {"a crossing dog on its cell leaves the lane open",
         {{{0, 0}, kUp}, {{2, 1}, kLeft}, {{-1, 1}, kDown}},
         {},
         2},
        {"the same dog bumped back into the lane closes it",
         {{{0, 0}, kUp}, {{0.3f, 1}, kLeft}, {{-1, 1}, kDown}},
         {1},
         2},
        {"a neighbour bumped short of its cell stays in its own lane",
         {{{0, 0}, kUp}, {{1, 0.45f}, kUp}},
         {},
         0},
        {"a bumped dog still has the dog it ran into ahead", {{{0, 0.35f}, kUp}, {{0, 2}, kUp}}, {1}, 1},
        {"a crossing dog clear of the lane by a cell's width", {{{0, 0}, kUp}, {{0.7f, 1}, kLeft}}, {}, 0},
        {"a walking dog is in the way and is not hinted", {{{0, 0}, kUp}, {{0, 1}, kUp, false}}, {1}, -1},
        {"a blocking cycle has no hint", {{{0, 0}, kUp}, {{0, 1}, kDown}}, {1}, -1},
        {"no dogs", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty board has no dog 0 to ask about, but Pick must still answer -1.
        if (!c.dogs.empty()) {
            EXPECT_EQ(HintSolver::DogsInTheWay(c.dogs, 0), c.inFirstDogsWay);
        }
        EXPECT_EQ(HintSolver::Pick(c.dogs), c.pick);
    }
    EXPECT_TRUE(HintSolver::DogsInTheWay({}, 3).empty()) << "an index off the board";
}

// TestLevel1: "Dog (0)" sits behind "Dog (1)", both facing +Z; "Dog (2)" has a clear way.
class HintBoardTest : public GameTest {};

// Follows one board from the first hint to the last dog, asking again after each change: a bump, a
// jump back, a dog leaving.
TEST_F(HintBoardTest, TheRunningBoardWithABumpedDogPointsAtTheDogInItsWay) {
    Start("TestLevel1");
    kel::Entity back = Dog("Dog (0)");
    EXPECT_EQ(game::HintBoard::Target(World()), Dog("Dog (1)")) << "it opens the way for a second dog";

    TapDog("Dog (0)");
    // The jump back begins only once the walking dog has run into the one ahead, hence the wait.
    ASSERT_TRUE(host->RunUntil([&] { return back.HasComponent<game::JumpBackComp>(); }, 120));
    EXPECT_EQ(game::HintBoard::Target(World()), Dog("Dog (1)")) << "a jumping dog is not hinted";
    ASSERT_TRUE(RunUntilResting("Dog (0)"));
    const game::HintBoard board = game::HintBoard::Read(World());
    // A bump takes no dog off the board, so all three are still read.
    ASSERT_EQ(board.dogs.size(), 3u);
    EXPECT_EQ(game::HintBoard::Target(World()), Dog("Dog (1)")) << "bumped short of home, still behind";

    TapDog("Dog (1)");
    ASSERT_TRUE(host->RunUntil([&] { return !Dog("Dog (1)").IsAlive(); }, 300));
    const kel::Entity next = game::HintBoard::Target(World());
    // With the front dog gone both others have a clear way, and the test accepts either.
    EXPECT_TRUE(next == back || next == Dog("Dog (2)"));
    for (const char* d : {"Dog (0)", "Dog (2)"}) {
        // The entity is taken before the tap, so the wait follows this very dog even when its name
        // can no longer be found.
        kel::Entity dog = Dog(d);
        TapDog(d);
        ASSERT_TRUE(host->RunUntil([&] { return !dog.IsAlive(); }, 400)) << d;
    }
    host->RunFrame();
    EXPECT_TRUE(game::HintBoard::Target(World()).IsNull()) << DogCount();
}

}  // namespace
}  // namespace game_test
