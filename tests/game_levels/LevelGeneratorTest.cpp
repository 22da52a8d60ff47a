/*
 * Checks that generated levels depend only on level number and seed, can be solved, and grow in
 * size up to a fixed level and then stay level. The playable-curve rules are shared with the
 * shipped-content test, so both kinds of list meet the same bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelSolver.h"
#include "levels_checks.h"

namespace game {
namespace {

TEST(LevelGenerator, SameSeedSameBoardsOtherSeedOtherBoards) {
    const std::vector<Level> a = GenerateLevels(60, kDefaultSeed);
    EXPECT_EQ(a, GenerateLevels(60, kDefaultSeed));
    // A level on its own is the same board as in the full run.
    EXPECT_EQ(GenerateLevel(37, kDefaultSeed), a[36]);
    const std::vector<Level> b = GenerateLevels(60, kDefaultSeed + 1);
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    // Not all 60 have to differ, since the smallest boards leave room for two seeds to agree.
    EXPECT_GT(differing, 50);
}

TEST(LevelGenerator, EveryLevelSolvableWithRisingDifficulty) {
    for (std::uint64_t seed : {kDefaultSeed, std::uint64_t{1}, std::uint64_t{987654321}}) {
        SCOPED_TRACE(seed);
        const std::vector<Level> levels = GenerateLevels(60, seed);
        ExpectPlayableCurve(levels);
    }
}

TEST(LevelGenerator, SpecRampsThenHolds) {
    EXPECT_EQ(SpecFor(1).width, 3);
    EXPECT_EQ(SpecFor(1).height, 4);
    EXPECT_EQ(SpecFor(60).width, 7);
    EXPECT_EQ(SpecFor(60).height, 11);
    EXPECT_GE(SpecFor(60).dogs, 40);
    const LevelSpec top = SpecFor(kFullDifficultyLevel);
    const LevelSpec later = SpecFor(200);
    EXPECT_EQ(later.dogs, top.dogs);
    EXPECT_EQ(later.width, top.width);
    EXPECT_EQ(later.targetDepth, top.targetDepth);
    // Past the ramp the boards keep coming, still solvable and still distinct.
    const Level l61 = GenerateLevel(61, kDefaultSeed), l62 = GenerateLevel(62, kDefaultSeed);
    EXPECT_TRUE(Solve(l61).solvable);
    EXPECT_NE(l61, l62);
    EXPECT_THROW(SpecFor(0), std::invalid_argument);
    EXPECT_THROW(GenerateLevels(0, kDefaultSeed), std::invalid_argument);
}

}  // namespace
}  // namespace game
