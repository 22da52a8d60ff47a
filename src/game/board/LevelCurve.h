#pragma once

#include <string>
#include <vector>

#include "game/board/Level.h"
#include "game/board/LevelCamera.h"
#include "game/board/LevelSolver.h"

namespace game {

struct LevelReport;

// A dog on screen shorter than this (in the 540 x 960 view) no longer shows its facing at a glance.
inline constexpr double kMinDogPixels = 60.0;

// What the solver and the camera measure on one level, besides its dogs and chain depth.
struct CurveMeasures {
    int freeDogs = 0;     // dogs that can leave at the start
    int decoys = 0;       // blocked dogs whose nearest dog ahead stands two or more cells away
    int longestLane = 0;  // most dogs on one line facing the same way, each waiting on the next
    double freeShare = 0;
    double dogPixels = 0;  // the shortest dog's length on screen, from the level's own camera
    double difficulty = 0;
};

// Most dogs on one line facing the same way, each waiting on the next (1 for a lone dog).
int LongestLane(const Level& level);

CurveMeasures MeasureCurve(const Level& level, const SolveResult& solved, const LevelCamera& camera);

// One number per level: more dogs, longer chains and fewer free dogs are harder.
double Difficulty(int dogs, int chainDepth, double freeShare);

// The curve's rules over a level list in play order (reports[i] is level i + 1; docs/levels.md lists them).
// Each problem names the level and the rule: "Level37: few free: expected at most 20 % of the dogs free, got
// 31 %". Levels that failed to load or solve are left to their own reports.
std::vector<std::string> CheckCurve(const std::vector<LevelReport>& reports);

// One row per level: pattern, board, dogs, chain depth, free dogs, decoys, lane, dog pixels, difficulty.
std::string CurveTable(const std::vector<LevelReport>& reports);

// A small PNG of the curve: difficulty, dogs, chain depth and free share per level; throws
// std::runtime_error naming the file when it cannot be written.
void WriteCurvePlot(const std::vector<LevelReport>& reports, const std::string& path);

}  // namespace game
