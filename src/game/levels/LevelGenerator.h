#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/Level.h"

namespace game {

// What level `number` asks for; rises with the number up to level kFullDifficultyLevel, then stays.
struct LevelSpec {
    int width = 3;
    int height = 4;
    int dogs = 3;
    int targetDepth = 2;  // wanted length of the longest blocking chain
};

inline constexpr int kFullDifficultyLevel = 60;
inline constexpr std::uint64_t kDefaultSeed = 20261223;

LevelSpec SpecFor(int number);

// Builds level `number` (1-based) from `seed`; the same inputs give the same board on every platform. Every
// dog of the result can leave. Level 1 is the fixed board of the tap tutorial (TutorialLevel).
Level GenerateLevel(int number, std::uint64_t seed);

// Levels 1..count.
std::vector<Level> GenerateLevels(int count, std::uint64_t seed);

}  // namespace game
