#pragma once

// Checks shared by the generator test and the shipped-content test: a list of levels that a player can clear,
// opens with the tutorial board and gets harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/levels/Level.h"
#include "game/levels/LevelSolver.h"
#include "game/levels/TutorialLevel.h"

namespace game {

inline void ExpectPlayableCurve(const std::vector<Level>& levels) {
    ASSERT_GE(levels.size(), 60u);
    std::vector<int> depth;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& l = levels[i];
        const SolveResult s = Solve(l);
        ASSERT_TRUE(s.valid) << s.error;
        ASSERT_TRUE(s.solvable);
        EXPECT_EQ(s.taps, static_cast<int>(l.dogs.size()));
        depth.push_back(s.chainDepth);
        const auto tutorial =
            std::count_if(l.dogs.begin(), l.dogs.end(), [](const Dog& d) { return d.tutorial; });
        if (i == 0) {
            EXPECT_EQ(l.width, 3);
            EXPECT_EQ(l.height, 4);
            EXPECT_GE(l.dogs.size(), 2u);
            EXPECT_LE(l.dogs.size(), 3u);
            ASSERT_EQ(tutorial, 1);
            const auto it =
                std::find_if(l.dogs.begin(), l.dogs.end(), [](const Dog& d) { return d.tutorial; });
            EXPECT_FALSE(DogsAhead(l, static_cast<int>(it - l.dogs.begin())).empty())
                << "the tutorial dog's first tap is a bump";
            EXPECT_EQ(CheckTutorialBoard(l), "");
            EXPECT_GE(s.chainDepth, 2) << "the first board shows one dog holding up another";
            continue;
        }
        EXPECT_EQ(tutorial, 0);
        const Level& prev = levels[i - 1];
        EXPECT_GE(l.dogs.size(), prev.dogs.size());
        EXPECT_GE(l.width * l.height, prev.width * prev.height);
        // Boards that look like puzzles: every direction in use once there are a few dogs, and rows and
        // columns mostly occupied.
        std::array<int, 4> dirs{};
        std::vector<int> rows(static_cast<std::size_t>(l.height)), cols(static_cast<std::size_t>(l.width));
        for (const Dog& d : l.dogs) {
            ++dirs[static_cast<std::size_t>(d.dir)];
            ++rows[static_cast<std::size_t>(d.row)];
            ++cols[static_cast<std::size_t>(d.col)];
        }
        if (l.dogs.size() >= 8) {
            EXPECT_EQ(std::count(dirs.begin(), dirs.end(), 0), 0);
        }
        EXPECT_LE(std::count(rows.begin(), rows.end(), 0) + std::count(cols.begin(), cols.end(), 0), 2);
    }
    // Chains get longer: each block of ten levels is deeper on average than the one before.
    double previous = 0;
    for (std::size_t b = 0; b + 10 <= 60; b += 10) {
        double sum = 0;
        for (std::size_t i = b; i < b + 10; ++i) sum += depth[i];
        EXPECT_GT(sum / 10, previous) << "levels " << b + 1 << ".." << b + 10;
        previous = sum / 10;
    }
    EXPECT_GE(levels[59].dogs.size(), 40u);
    EXPECT_GE(depth[59], 8);
}

}  // namespace game
