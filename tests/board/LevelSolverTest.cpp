#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/LevelSolver.h"

namespace game {
namespace {

constexpr Direction U = Direction::Up, R = Direction::Right, D = Direction::Down, L = Direction::Left;

struct SolveCase {
    const char* name;
    Level level;
    bool solvable;
    int depth;
    std::vector<int> order;  // expected winning order (dogs of each round by index)
    std::vector<int> stuck;
};

TEST(LevelSolver, TableOfBoards) {
    const std::vector<SolveCase> cases = {
        {"empty board", {3, 4, {}}, true, 0, {}, {}},
        {"one dog", {3, 4, {{1, 1, U}}}, true, 1, {0}, {}},
        {"two dogs facing each other", {3, 1, {{0, 0, R}, {2, 0, L}}}, false, 0, {}, {0, 1}},
        {"two dogs back to back", {3, 1, {{0, 0, L}, {2, 0, R}}}, true, 1, {0, 1}, {}},
        {"a chain with gaps",
         {1, 7, {{0, 0, U}, {0, 2, U}, {0, 3, U}, {0, 6, U}}},
         true,
         4,
         {3, 2, 1, 0},
         {}},
        // A dog beside another's line does not block it; only dogs on the line do.
        {"neighbouring lines", {2, 2, {{0, 0, U}, {1, 1, D}}}, true, 1, {0, 1}, {}},
        {"chain that turns", {2, 2, {{0, 0, R}, {1, 0, U}, {1, 1, L}}}, true, 3, {2, 1, 0}, {}},
        // Left and bottom arms point at the centre, which waits for the top arm; the right arm faces out.
        {"cross, solvable",
         {5, 5, {{2, 2, U}, {2, 4, U}, {0, 2, R}, {4, 2, R}, {2, 0, U}}},
         true,
         3,
         {1, 3, 0, 2, 4},
         {}},
        // The top arm faces back at the centre: the two block each other and the arms behind them wait for
        // good.
        {"cross, top arm facing in",
         {5, 5, {{2, 2, U}, {2, 4, D}, {0, 2, R}, {4, 2, R}, {2, 0, U}}},
         false,
         1,
         {3},
         {0, 1, 2, 4}},
        // Opposite arms across an empty centre see each other: a cycle.
        {"arms facing across", {5, 1, {{0, 0, R}, {4, 0, L}, {2, 0, U}}}, false, 1, {2}, {0, 1}},
        // Four dogs chasing each other round a square; the one in the middle still gets out.
        {"pinwheel cycle",
         {3, 3, {{0, 0, U}, {0, 2, R}, {2, 2, D}, {2, 0, L}, {1, 1, U}}},
         false,
         1,
         {4},
         {0, 1, 2, 3}},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult r = Solve(c.level);
        ASSERT_TRUE(r.valid) << r.error;
        EXPECT_EQ(r.solvable, c.solvable);
        EXPECT_EQ(r.chainDepth, c.depth);
        EXPECT_EQ(r.order, c.order);
        EXPECT_EQ(r.stuck, c.stuck);
        EXPECT_EQ(r.taps, c.solvable ? static_cast<int>(c.level.dogs.size()) : 0);
    }
}

TEST(LevelSolver, DepthWaitsForTheSlowestDogAhead) {
    // Dog 0 faces up at two dogs: dog 1 just ahead can leave at once, dog 2 beyond it waits for dog 3.
    const Level level{2, 3, {{0, 0, U}, {0, 1, L}, {0, 2, R}, {1, 2, U}}};
    const SolveResult r = Solve(level);
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.chainDepth, 3);
    EXPECT_EQ(r.order, (std::vector<int>{1, 3, 2, 0}));
}

TEST(LevelSolver, MalformedBoardsNameTheDog) {
    struct Bad {
        const char* name;
        Level level;
        std::string says;
    };
    const std::vector<Bad> cases = {
        {"zero width", {0, 4, {}}, "board size 0x4"},
        {"too tall", {3, kMaxBoardSide + 1, {}}, "board size 3x65"},
        {"column past the edge",
         {3, 4, {{1, 1, U}, {3, 0, U}}},
         "dog 1: cell (3, 0) is outside the 3x4 board"},
        {"negative row", {3, 4, {{0, -1, U}}}, "dog 0: cell (0, -1) is outside"},
        {"duplicate cell", {3, 4, {{1, 2, U}, {0, 0, R}, {1, 2, L}}}, "dog 2: cell (1, 2) is taken by dog 0"},
        {"bad direction", {3, 4, {{0, 0, static_cast<Direction>(7)}}}, "dog 0: direction 7"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult r = Solve(c.level);
        EXPECT_FALSE(r.valid);
        EXPECT_FALSE(r.solvable);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_TRUE(DogsAhead(c.level, 0).empty());
    }
}

TEST(LevelDirections, YawMapsToFacing) {
    const std::vector<std::pair<double, std::optional<Direction>>> cases = {{0, U},
                                                                            {90, R},
                                                                            {180, D},
                                                                            {270, L},
                                                                            {-90, L},
                                                                            {450, R},
                                                                            {89.995, R},
                                                                            {45, std::nullopt},
                                                                            {90.5, std::nullopt}};
    for (const auto& [yaw, dir] : cases) EXPECT_EQ(DirectionFromYaw(yaw), dir) << yaw;
    for (Direction d : kDirections) EXPECT_EQ(DirectionFromYaw(YawOf(d)), d);
}

}  // namespace
}  // namespace game
