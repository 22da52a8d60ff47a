#pragma once

#include <cstdint>
#include <vector>

#include "game/board/Level.h"
#include "game/board/LevelPlan.h"

namespace game {

// What level `number` asks for. Level 1 is the tutorial board; levels 2..10 each grow the board or the dog
// count by one step; from level 11 on the dogs, the chain depth and the share of blocked dogs rise slowly
// over kShippedLevels levels, every block of kPatternBlock levels brings its pattern, and breathers drop
// back.
struct LevelSpec {
    int width = 3;
    int height = 4;
    int dogs = 3;
    int targetDepth = 2;        // wanted length of the longest blocking chain
    double maxFreeShare = 1.0;  // wanted share of dogs free at the start, at most
    Pattern pattern = Pattern::Intro;
    bool breather = false;
};
inline constexpr std::uint64_t kDefaultSeed = 20261223;

LevelSpec SpecFor(int number);

// Builds level `number` (1-based) from `seed`; the same inputs give the same board on every platform. Every
// dog of the result can leave. Level 1 is the fixed board of the tap tutorial (TutorialLevel).
Level GenerateLevel(int number, std::uint64_t seed);

// Levels 1..count.
std::vector<Level> GenerateLevels(int count, std::uint64_t seed);

}  // namespace game
