#pragma once

#include <string>
#include <vector>

#include "game/board/Level.h"

namespace game {

// Largest board side the tools accept; far beyond what fits a portrait screen.
inline constexpr int kMaxBoardSide = 64;

struct SolveResult {
    bool valid = false;     // shape checks passed; when false, `error` says why and nothing else is set
    std::string error;      // names the dog (by index) and what is wrong
    bool solvable = false;  // every dog can leave in some order
    int taps = 0;           // taps of an optimal play: one per dog when solvable
    int chainDepth = 0;     // rounds needed if every free dog left at once (longest blocking chain)
    std::vector<int>
        order;  // dog indices in a winning order (all dogs when solvable, the ones that can leave otherwise)
    std::vector<int> stuck;  // dogs that can never leave (on or behind a blocking cycle)
};

// Dogs ahead of `dogIndex` on its facing line, nearest first.
std::vector<int> DogsAhead(const Level& level, int dogIndex);

// Checks the board shape (size 1..kMaxBoardSide, dogs inside, one dog per cell, valid directions); empty on
// success.
std::string ValidateShape(const Level& level);

// A dog can leave when no dog is ahead of it on its line; removing it only frees others. So the board is
// solvable exactly when the blocking graph (A -> B when B is ahead of A) has no cycle.
SolveResult Solve(const Level& level);

}  // namespace game
