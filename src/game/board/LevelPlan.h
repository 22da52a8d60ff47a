#pragma once

#include <optional>

#include "game/board/Level.h"

namespace game {

// What each block of 20 levels brings. The first six are the patterns; later blocks put two together, and
// the last one mixes them level by level.
enum class Pattern {
    Intro,           // levels 1..20: small boards, growing one step at a time
    LongChains,      // dogs in long lanes, each waiting on the one in front
    Spirals,         // dogs turning around the board's centre
    CrossingLanes,   // row lanes crossing column lanes
    FewFree,         // few dogs free at the start, many blocked dogs with a gap ahead (decoys)
    TallBoards,      // narrow, tall boards
    WideBoards,      // boards as wide as the screen and short
    TallChains,      // long chains on tall boards
    WideSpirals,     // spirals on wide boards
    LanesAndDecoys,  // crossing lanes with few free dogs
    BigDecoys,       // few free dogs on the largest boards
    Finale,          // the patterns in turn, on the largest boards
};

inline constexpr int kPatternBlock = 20;    // levels per pattern
inline constexpr int kShippedLevels = 240;  // levels the generator writes by default
// Levels past the end of the list repeat from this level on (it cycles the hardest block but one, so
// repeated play never goes back to the early levels); the game's scene manager uses the same number.
inline constexpr int kRepeatStartLevel = 201;

Pattern PatternFor(int number);
const char* PatternName(Pattern p);
// An easier level every ten, from level 15 on: a smaller board, fewer dogs, shorter chains.
bool IsBreather(int number);

// The facing `pattern` prefers for cell (col, row) of a width x height board; nullopt where it has none.
// Finale levels take the pattern of their turn first (see PatternOfTurn).
std::optional<Direction> PreferredFacing(Pattern p, int width, int height, int col, int row);

// For Finale levels, the pattern this level plays; other patterns map to themselves.
Pattern PatternOfTurn(Pattern p, int number);

// Whether the pattern asks for few free dogs and decoys, or for long lanes.
bool WantsFewFree(Pattern p);
bool WantsLongChains(Pattern p);
bool IsTall(Pattern p);
bool IsWide(Pattern p);

}  // namespace game
