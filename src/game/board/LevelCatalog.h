#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/Level.h"
#include "game/board/LevelCurve.h"

namespace game {

// The scene list of the levels, relative to the content folder, and where its entries point.
inline constexpr const char* kLevelListFile = "levels/levels.json";
inline constexpr const char* kLevelFolder = "levels";

struct LevelReport {
    std::string file;  // as given or as listed
    std::string name;  // scene name
    int width = 0;
    int height = 0;
    int dogs = 0;
    int chainDepth = 0;
    bool solvable = false;
    CurveMeasures curve;  // set when the level loaded and is sound
    std::string error;    // a file, shape or content rule problem; empty when fine
    bool ok() const { return error.empty() && solvable; }
};

// Writes Level1..N.json into `outDir` and `outDir`/levels.json listing them as "levels/LevelN.json".
void WriteLevels(const std::vector<Level>& levels, const std::string& outDir);

// Loads and solves one level scene file.
LevelReport CheckLevelFile(const std::string& path, const std::string& label);

// Every level of the scene list `contentDir`/levels/levels.json, in order. Besides solvability it checks that
// entry N is the scene "Level<N>", and that Level1 has two or three dogs, exactly one of them tagged for the
// tutorial and able to leave first or second. Problems with the list itself come back as one report with an
// error.
std::vector<LevelReport> ValidateLevelList(const std::string& contentDir);

// "Level7.json: 4x6 board, 9 dogs, chain depth 3, solvable yes", or the error with the board size
std::string FormatReport(const LevelReport& r);

}  // namespace game
