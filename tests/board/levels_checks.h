#pragma once

// Checks shared by the generator test and the shipped-content test: a list of levels that a player can clear,
// opens with the tutorial board and gets harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/board/Level.h"
#include "game/board/LevelCamera.h"
#include "game/board/LevelCatalog.h"
#include "game/board/LevelCurve.h"
#include "game/board/LevelSolver.h"
#include "game/board/TutorialLevel.h"

namespace game {

// The curve's rules over generated levels, as the validator runs them over files. A list shorter than the
// repeat start is expected to miss that one rule only.
inline void ExpectOnCurve(const std::vector<Level>& levels) {
    std::vector<LevelReport> reports;
    for (const Level& l : levels) {
        LevelReport r;
        r.width = l.width;
        r.height = l.height;
        r.dogs = static_cast<int>(l.dogs.size());
        const SolveResult s = Solve(l);
        r.solvable = s.solvable;
        r.chainDepth = s.chainDepth;
        r.curve = MeasureCurve(l, s, CameraFor(l.width, l.height));
        reports.push_back(r);
    }
    for (const std::string& p : CheckCurve(reports))
        if (levels.size() > static_cast<std::size_t>(kRepeatStartLevel) || p.rfind("levels:", 0) != 0)
            ADD_FAILURE() << p;
}

inline void ExpectPlayableCurve(const std::vector<Level>& levels) {
    ASSERT_GE(levels.size(), 40u);
    ExpectOnCurve(levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& l = levels[i];
        const SolveResult s = Solve(l);
        ASSERT_TRUE(s.valid) << s.error;
        ASSERT_TRUE(s.solvable);
        EXPECT_EQ(s.taps, static_cast<int>(l.dogs.size()));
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
}

}  // namespace game
