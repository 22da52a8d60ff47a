#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/board/LevelGenerator.h"
#include "game/board/LevelSolver.h"
#include "levels_checks.h"

namespace game {
namespace {

TEST(LevelGenerator, SameSeedSameBoardsOtherSeedOtherBoards) {
    // A level on its own is the same board as in a full run, and again on a second call.
    const std::vector<Level> run = GenerateLevels(12, kDefaultSeed);
    EXPECT_EQ(GenerateLevel(7, kDefaultSeed), run[6]);
    int differing = 0;
    for (int n : {2, 9, 12, 37, 85, 121, 240}) {
        SCOPED_TRACE(n);
        const Level a = GenerateLevel(n, kDefaultSeed);
        EXPECT_EQ(a, GenerateLevel(n, kDefaultSeed));
        differing += a != GenerateLevel(n, kDefaultSeed + 1);
    }
    EXPECT_GE(differing, 6);
}

// The shipped seed's full run is checked by the validator over the files; other seeds hold the curve too
// (the first 40 levels: the early steps, the intro block, a breather and the first pattern).
TEST(LevelGenerator, OtherSeedsStayOnTheCurve) {
    for (std::uint64_t seed : {std::uint64_t{987654321}}) {
        SCOPED_TRACE(seed);
        ExpectPlayableCurve(GenerateLevels(40, seed));
    }
}

TEST(LevelGenerator, PlanGivesEachBlockItsBoards) {
    EXPECT_EQ(SpecFor(1).width, 3);
    EXPECT_EQ(SpecFor(1).height, 4);
    EXPECT_EQ(SpecFor(1).dogs, 3);
    // Levels 2..10: every board new and every count one up.
    std::set<std::pair<int, int>> boards{{3, 4}};
    for (int n = 2; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(boards.insert({SpecFor(n).width, SpecFor(n).height}).second);
        EXPECT_EQ(SpecFor(n).dogs, SpecFor(n - 1).dogs + 1);
    }
    for (int n = 21; n <= kShippedLevels; ++n) {
        SCOPED_TRACE(n);
        const LevelSpec s = SpecFor(n);
        if (s.breather) {
            // Smaller and lighter than the level before it.
            EXPECT_LT(s.dogs, SpecFor(n - 1).dogs);
            EXPECT_LE(s.width * s.height, SpecFor(n - 1).width * SpecFor(n - 1).height);
            continue;
        }
        if (IsTall(s.pattern)) {
            EXPECT_GE(s.height, 2 * s.width);
        }
        if (IsWide(s.pattern)) {
            EXPECT_GE(s.width * 5, s.height * 4);
        }
        EXPECT_LE(s.dogs, s.width * s.height * 2 / 3);
    }
    EXPECT_EQ(PatternFor(20), Pattern::Intro);
    EXPECT_EQ(PatternFor(21), Pattern::LongChains);
    EXPECT_EQ(PatternFor(240), Pattern::Finale);
    EXPECT_EQ(PatternFor(1000), Pattern::Finale);
    EXPECT_TRUE(IsBreather(25));
    EXPECT_FALSE(IsBreather(5));
    // Past the shipped count the boards keep coming, still solvable and still distinct.
    const Level l241 = GenerateLevel(241, kDefaultSeed), l242 = GenerateLevel(242, kDefaultSeed);
    EXPECT_TRUE(Solve(l241).solvable);
    EXPECT_NE(l241, l242);
    EXPECT_THROW(SpecFor(0), std::invalid_argument);
    EXPECT_THROW(GenerateLevels(0, kDefaultSeed), std::invalid_argument);
}

}  // namespace
}  // namespace game
