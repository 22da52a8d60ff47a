/*
 * Measures how hard a solved level is and checks that a run of levels gets harder as planned.
 * MeasureCurve reduces one board to counts, a free share and a difficulty. CheckCurve compares
 * these across the reports: level by level, then by blocks of kPatternBlock levels, then for the
 * levels that repeat. CheckCurve and CurveTable take the level number from the position in the
 * list, so the reports must be complete and in order.
 */
#include "game/board/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "game/board/LevelCatalog.h"
#include "game/board/LevelPlan.h"
#include "game/board/LevelScene.h"

namespace game {
namespace {

std::string Percent(double share) {
    return fmt::format("{:.0f} %", share * 100.0);
}

// An empty list gives 0 instead of a division by zero; a block without usable levels relies on
// this.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

}  // namespace

// Each dog adds 1, each step of chain depth 2, and blocked dogs up to 10 by their share. With 10
// dogs, depth 3 and 40 % free this is 10 + 6 + 6 = 22.
double Difficulty(int dogs, int chainDepth, double freeShare) {
    return dogs + 2.0 * chainDepth + 10.0 * (1.0 - freeShare);
}

// Counts, from each dog, the dogs ahead that face the same way up to the first that does not. The
// rearmost dog of a lane sees all of it, so the maximum is the full length. This relies on
// DogsAhead listing the nearest dog first. A single dog is a lane of 1, an empty board gives 0.
int LongestLane(const Level& level) {
    int longest = 0;
    for (std::size_t i = 0; i < level.dogs.size(); ++i) {
        int lane = 1;
        for (int a : DogsAhead(level, static_cast<int>(i))) {
            if (level.dogs[static_cast<std::size_t>(a)].dir != level.dogs[i].dir) break;
            ++lane;
        }
        longest = std::max(longest, lane);
    }
    return longest;
}

CurveMeasures MeasureCurve(const Level& level, const SolveResult& solved, const LevelCamera& camera) {
    CurveMeasures m;
    for (std::size_t i = 0; i < level.dogs.size(); ++i) {
        const std::vector<int> ahead = DogsAhead(level, static_cast<int>(i));
        const Dog& d = level.dogs[i];
        if (ahead.empty()) {
            ++m.freeDogs;
        } else {
            const Dog& n = level.dogs[static_cast<std::size_t>(ahead.front())];
            // The two dogs share a row or column, so the sum is their distance in cells. From
            // (1,1) to (1,3) it is 2, with one empty cell between, and counts; a direct neighbour
            // at 1 does not.
            if (std::abs(n.col - d.col) + std::abs(n.row - d.row) >= 2) ++m.decoys;
        }
    }
    m.longestLane = LongestLane(level);
    m.freeShare =
        level.dogs.empty() ? 0 : static_cast<double>(m.freeDogs) / static_cast<double>(level.dogs.size());
    m.dogPixels = ShortestDogPixels(camera, level.width, level.height);
    m.difficulty = Difficulty(static_cast<int>(level.dogs.size()), solved.chainDepth, m.freeShare);
    return m;
}

std::vector<std::string> CheckCurve(const std::vector<LevelReport>& reports) {
    std::vector<std::string> problems;
    auto problem = [&](std::size_t i, const std::string& what) {
        problems.push_back(fmt::format("{}: {}", LevelSceneName(static_cast<int>(i) + 1), what));
    };
    const std::size_t count = reports.size();
    auto number = [](std::size_t i) { return static_cast<int>(i) + 1; };

    std::set<std::pair<int, int>> earlyBoards;
    for (std::size_t i = 0; i < count; ++i) {
        const LevelReport& r = reports[i];
        // A level with an error or without a solution is left out, since its measures may still be
        // the defaults.
        if (!r.ok()) continue;
        const int n = number(i);
        const CurveMeasures& c = r.curve;
        if (c.dogPixels < kMinDogPixels)
            problem(i,
                    fmt::format("framing: expected dogs at least {:.0f} px long at 540 x 960, got {:.1f} px",
                                kMinDogPixels, c.dogPixels));
        // The size is stored by the test itself, and n <= 10 must come first so that later levels
        // do not enter the set. 4x6 and 6x4 count as different sizes.
        if (n <= 10 && !earlyBoards.insert({r.width, r.height}).second)
            problem(i, fmt::format("early boards: expected a board size new to levels 1..10, got {}x{} again",
                                   r.width, r.height));
        if (n >= 3 && n <= 10 && reports[i - 1].ok() && r.dogs <= reports[i - 1].dogs)
            problem(i, fmt::format("early boards: expected more dogs than level {} ({}), got {}", n - 1,
                                   reports[i - 1].dogs, r.dogs));
        const bool breather = IsBreather(n);
        const Pattern pattern = PatternOfTurn(PatternFor(n), n);
        if (n >= 11 && !breather && c.freeShare > 0.5)
            problem(i, fmt::format("free share: expected at most half the dogs free, got {}",
                                   Percent(c.freeShare)));
        // The test i >= 4 keeps the unsigned i - 4 below from wrapping. If the four levels before
        // average 23.0, a breather may reach 18.4; failed ones among them are left out of the
        // mean.
        if (breather && i >= 4) {
            std::vector<double> before;
            for (std::size_t k = i - 4; k < i; ++k)
                if (reports[k].ok()) before.push_back(reports[k].curve.difficulty);
            if (!before.empty() && c.difficulty > 0.8 * Mean(before))
                problem(i,
                        fmt::format("breather: expected a difficulty at most 80 % of the four levels before "
                                    "({:.1f}), got {:.1f}",
                                    0.8 * Mean(before), c.difficulty));
        }
        // The first block and the breathers are exempt from the pattern rules below.
        if (breather || n <= kPatternBlock) continue;
        if (WantsLongChains(pattern) && c.longestLane < 4)
            problem(i, fmt::format("{}: expected a lane of 4 or more dogs, got {}", PatternName(pattern),
                                   c.longestLane));
        if (WantsFewFree(pattern) && (c.freeShare > 0.2 || c.decoys < 2))
            problem(i, fmt::format(
                           "{}: expected at most 20 % of the dogs free and 2 or more decoys, got {} and {}",
                           PatternName(pattern), Percent(c.freeShare), c.decoys));
        if (IsTall(pattern) && r.height < 2 * r.width)
            problem(i, fmt::format("{}: expected a board twice as tall as wide, got {}x{}",
                                   PatternName(pattern), r.width, r.height));
        // Whole-number form of width / height < 4/5, free of rounding: 8x10 gives 40 < 40 and
        // passes, 7x10 gives 35 < 40 and is reported.
        if (IsWide(pattern) && r.width * 5 < r.height * 4)
            problem(i, fmt::format("{}: expected a board at least 4/5 as wide as tall, got {}x{}",
                                   PatternName(pattern), r.width, r.height));
    }

    // The blocks climb: each block of levels is harder on average than the one two before it, and no block
    // falls more than a tenth below the one before (a pattern's block may spike; breathers left out).
    std::vector<double> blockMeans;
    // The last block may be shorter than the others; its mean covers the levels it has.
    for (std::size_t b = 0; b * kPatternBlock < count; ++b) {
        std::vector<double> d;
        for (std::size_t i = b * kPatternBlock; i < std::min(count, (b + 1) * kPatternBlock); ++i)
            if (reports[i].ok() && !IsBreather(number(i)) && number(i) > 1)
                d.push_back(reports[i].curve.difficulty);
        const double mean = Mean(d);
        const std::string levels =
            fmt::format("levels {}..{}", b * kPatternBlock + 1, std::min(count, (b + 1) * kPatternBlock));
        // With block means 20, 26 and 24 the third passes both tests: 24 is above 20, and at least
        // 0.9 * 26 = 23.4. Problems are filed under the first level of the block.
        if (b >= 2 && mean <= blockMeans[b - 2])
            problem(
                b * kPatternBlock,
                fmt::format("curve: expected the mean difficulty of {} above the block two before ({:.1f}), "
                            "got {:.1f}",
                            levels, blockMeans[b - 2], mean));
        if (b >= 1 && mean < 0.9 * blockMeans[b - 1])
            problem(b * kPatternBlock,
                    fmt::format("curve: expected the mean difficulty of {} at least 90 % of the block before "
                                "({:.1f}), got {:.1f}",
                                levels, 0.9 * blockMeans[b - 1], mean));
        // Stored for every block, even one without usable levels, because the tests above index
        // this list by block number.
        blockMeans.push_back(mean);
    }

    // Play past the list repeats from kRepeatStartLevel on: those levels are hard ones.
    if (count <= static_cast<std::size_t>(kRepeatStartLevel)) {
        problems.push_back(fmt::format("levels: expected more than {} levels (the repeat start), got {}",
                                       kRepeatStartLevel, count));
    } else {
        std::vector<double> all;
        // Level 1 is left out here as in the block means, but breathers do count towards the
        // median.
        for (std::size_t i = 1; i < count; ++i)
            if (reports[i].ok()) all.push_back(reports[i].curve.difficulty);
        std::sort(all.begin(), all.end());
        // For an even count this is the upper of the two middle values: 10, 14, 18, 22 gives 18.
        const double median = all.empty() ? 0 : all[all.size() / 2];
        for (std::size_t i = static_cast<std::size_t>(kRepeatStartLevel) - 1; i < count; ++i)
            if (reports[i].ok() && !IsBreather(number(i)) && reports[i].curve.difficulty < median)
                problem(i, fmt::format(
                               "repeat: expected the levels that repeat at or above the median difficulty "
                               "({:.1f}), got {:.1f}",
                               median, reports[i].curve.difficulty));
    }
    return problems;
}

// The row's free column is a count of 3, a space, a percentage of 4 and the sign, which makes the
// 9 of the header; change both formats together. A failed level keeps its row, so the numbering
// has no gaps.
std::string CurveTable(const std::vector<LevelReport>& reports) {
    std::string out =
        fmt::format("{:>5}  {:<16} {:>5} {:>4} {:>5} {:>9} {:>6} {:>4} {:>6} {:>6}\n", "level", "pattern",
                    "board", "dogs", "depth", "free", "decoys", "lane", "dog px", "diff");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        const int n = static_cast<int>(i) + 1;
        if (!r.ok()) {
            out += fmt::format("{:>5}  (not solvable or not loaded)\n", n);
            continue;
        }
        // Intro is a filler for breathers and is not printed, as the name below replaces it.
        const Pattern p = IsBreather(n) ? Pattern::Intro : PatternOfTurn(PatternFor(n), n);
        const std::string name = IsBreather(n) ? "breather" : PatternName(p);
        out += fmt::format("{:>5}  {:<16} {:>5} {:>4} {:>5} {:>3} {:>4}% {:>6} {:>4} {:>6.1f} {:>6.1f}\n", n,
                           name, fmt::format("{}x{}", r.width, r.height), r.dogs, r.chainDepth,
                           r.curve.freeDogs, static_cast<int>(std::lround(r.curve.freeShare * 100)),
                           r.curve.decoys, r.curve.longestLane, r.curve.dogPixels, r.curve.difficulty);
    }
    return out;
}

}  // namespace game
