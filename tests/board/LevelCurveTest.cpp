/*
 * Checks how a level's difficulty is measured and which rules a whole list of levels must keep.
 * One test measures a small hand-made board; the others use PlannedCurve, which fills reports from
 * the plan without generating boards. The rule test first proves that this list is accepted, then
 * spoils a fresh copy per case and looks for the matching message. The last test covers the text
 * table and the plot file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/board/LevelCamera.h"
#include "game/board/LevelCatalog.h"
#include "game/board/LevelCurve.h"
#include "game/board/LevelGenerator.h"
#include "game/board/LevelPlan.h"
#include "game/board/LevelScene.h"

namespace game {
namespace {

TEST(LevelCurve, MeasuresFreeDogsDecoysAndLanes) {
    // One column, bottom to top: three dogs facing up, then one facing left at the top of the lane. Row 1
    // waits on row 3 across an empty cell (a decoy); row 0 waits right behind row 1; row 3 waits on row 4.
    const Level lane{
        1, 6, {{0, 0, Direction::Up}, {0, 1, Direction::Up}, {0, 3, Direction::Up}, {0, 4, Direction::Left}}};
    const SolveResult ls = Solve(lane);
    // The measures and chain depth below are only worth comparing on a solved board.
    ASSERT_TRUE(ls.solvable);
    const CurveMeasures m = MeasureCurve(lane, ls, CameraFor(1, 6));
    // Only the dog facing left at the top can leave at once: 1 of 4, hence the share of 0.25.
    EXPECT_EQ(m.freeDogs, 1);
    EXPECT_DOUBLE_EQ(m.freeShare, 0.25);
    EXPECT_EQ(m.decoys, 1) << "row 1 waits on row 3 across an empty cell";
    EXPECT_EQ(m.longestLane, 3) << "the three facing up; the one facing left ends the lane";
    // Row 0 waits on row 1, that on row 3 and that on row 4: four dogs in one chain.
    EXPECT_EQ(ls.chainDepth, 4);
    // The arguments are dog count, chain depth and free share; the lines below raise or lower one
    // at a time.
    EXPECT_DOUBLE_EQ(m.difficulty, Difficulty(4, 4, 0.25));
    EXPECT_GT(m.dogPixels, kMinDogPixels);
    // Harder means more dogs, deeper chains, fewer free dogs.
    EXPECT_GT(Difficulty(11, 3, 0.5), Difficulty(10, 3, 0.5));
    EXPECT_GT(Difficulty(10, 4, 0.5), Difficulty(10, 3, 0.5));
    EXPECT_GT(Difficulty(10, 3, 0.2), Difficulty(10, 3, 0.5));
}

// A list with the plan's boards and a steady climb, built without generating boards: what the rules accept.
std::vector<LevelReport> PlannedCurve(int count) {
    std::vector<LevelReport> out;
    for (int n = 1; n <= count; ++n) {
        const LevelSpec s = SpecFor(n);
        LevelReport r;
        r.file = "levels/" + LevelSceneName(n) + ".json";
        r.name = LevelSceneName(n);
        r.width = s.width, r.height = s.height, r.dogs = s.dogs, r.chainDepth = s.targetDepth;
        r.solvable = true;
        // Capped at one half because the free share rule accepts no more than that.
        r.curve.freeShare = std::min(s.maxFreeShare, 0.5);
        // The cast rounds down: 3 dogs at a share of 0.5 count as 1 free dog.
        r.curve.freeDogs = static_cast<int>(r.curve.freeShare * s.dogs);
        // This and the next two values sit above the limits the rules name: 2 decoys, a lane of 4
        // and 60 pixels.
        r.curve.decoys = 3;
        r.curve.longestLane = 5;
        r.curve.dogPixels = 70;
        // A plain climb, breathers at half of it.
        r.curve.difficulty = (10.0 + 0.2 * n) * (s.breather ? 0.5 : 1.0);
        out.push_back(r);
    }
    return out;
}

// The spoil function damages an otherwise accepted list, and says is a part of the message that
// must result.
struct CurveCase {
    const char* name;
    std::function<void(std::vector<LevelReport>&)> spoil;
    std::string says;
};

TEST(LevelCurve, RulesNameTheLevelAndWhatBrokeThem) {
    // The untouched list has to be accepted first, or a case below could pass on a problem that
    // was there all along.
    ASSERT_EQ(CheckCurve(PlannedCurve(kShippedLevels)), std::vector<std::string>{});
    // Levels count from 1, the vector from 0. It returns a reference so that edits reach the list,
    // and n must lie within it.
    auto at = [](std::vector<LevelReport>& r, int n) -> LevelReport& {
        return r[static_cast<std::size_t>(n - 1)];
    };
    // Many values sit just past a limit: 59.5 pixels against 60, 55 % free against half, a lane of
    // 3 against 4. A 6x10 board is not tall because 10 is less than 2 * 6, and a 6x9 board is not
    // wide because 6 / 9 is less than 4 / 5.
    const std::vector<CurveCase> cases = {
        {"small dogs", [&](auto& r) { at(r, 120).curve.dogPixels = 59.5; },
         "Level120: framing: expected dogs at least 60 px long at 540 x 960, got 59.5 px"},
        {"early board again", [&](auto& r) { at(r, 6).width = 4, at(r, 6).height = 5; },
         "Level6: early boards: expected a board size new to levels 1..10, got 4x5 again"},
        {"early count flat", [&](auto& r) { at(r, 8).dogs = at(r, 7).dogs; },
         "Level8: early boards: expected more dogs than level 7"},
        {"half free", [&](auto& r) { at(r, 60).curve.freeShare = 0.55; },
         "Level60: free share: expected at most half the dogs free, got 55 %"},
        {"hard breather", [&](auto& r) { at(r, 45).curve.difficulty = 100; }, "Level45: breather: expected"},
        {"few free with many free", [&](auto& r) { at(r, 90).curve.freeShare = 0.3; },
         "Level90: few free: expected at most 20 % of the dogs free and 2 or more decoys, got 30 % and 3"},
        {"no decoys", [&](auto& r) { at(r, 190).curve.decoys = 1; }, "Level190: lanes and decoys: expected"},
        {"short lanes", [&](auto& r) { at(r, 150).curve.longestLane = 3; },
         "Level150: tall chains: expected a lane of 4 or more dogs, got 3"},
        {"tall board not tall", [&](auto& r) { at(r, 110).width = 6; },
         "Level110: tall boards: expected a board twice as tall as wide, got 6x10"},
        {"wide board not wide", [&](auto& r) { at(r, 130).height = 9; },
         "Level130: wide boards: expected a board at least 4/5 as wide as tall, got 6x9"},
        {"block falls",
         [&](auto& r) {
             // Leaving breathers aside, this block averages 36.1 and the one before it 32.1.
             // Scaled by 0.7 it drops to about 25.3, below the 28.9 that 90 % requires.
             for (int n = 121; n <= 140; ++n) at(r, n).curve.difficulty *= 0.7;
         },
         "Level121: curve: expected the mean difficulty of levels 121..140 at least 90 % of the block "
         "before"},
        {"easy repeat", [&](auto& r) { at(r, 230).curve.difficulty = 20; },
         "Level230: repeat: expected the levels that repeat at or above the median difficulty"},
        {"list too short", [&](auto& r) { r.resize(200); },
         "levels: expected more than 201 levels (the repeat start), got 200"},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelReport> reports = PlannedCurve(kShippedLevels);
        c.spoil(reports);
        const std::vector<std::string> problems = CheckCurve(reports);
        bool found = false;
        // Any problem may match, since one edit can break several rules at once.
        for (const std::string& p : problems) found = found || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(problems);
    }
    // A level that did not load or solve is its own report's problem, not the curve's.
    std::vector<LevelReport> broken = PlannedCurve(kShippedLevels);
    // Zero pixels would break the framing rule on a solvable level, so an empty result shows that
    // the level was left out.
    at(broken, 120).solvable = false;
    at(broken, 120).curve.dogPixels = 0;
    EXPECT_TRUE(CheckCurve(broken).empty());
}

TEST(LevelCurve, TableAndPlot) {
    const std::vector<LevelReport> reports = PlannedCurve(30);
    const std::string table = CurveTable(reports);
    EXPECT_NE(table.find("level  pattern"), std::string::npos);
    // The line break and padding tie the match to the start of a row, so a 25 in another column
    // does not count.
    EXPECT_NE(table.find("\n   25  breather"), std::string::npos) << table;
    EXPECT_NE(table.find("\n   21  long chains        5x8"), std::string::npos) << table;
    const auto png = std::filesystem::temp_directory_path() / "pawpath_curve_test.png";
    WriteCurvePlot(reports, png.string());
    std::ifstream in(png, std::ios::binary);
    // Zeroed so that a missing or short file fails the comparison below instead of reading
    // undefined bytes.
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(png);
    // A path whose directory does not exist must raise an error rather than silently produce no
    // plot.
    EXPECT_THROW(WriteCurvePlot(reports, "/nonexistent-dir/curve.png"), std::runtime_error);
}

}  // namespace
}  // namespace game
