/*
 * Derives a level's pattern and its breathers from the level number alone, and turns a pattern
 * into a wanted facing for each cell. SpecFor takes the pattern and the breather flag from here;
 * BuildPatterned then resolves Finale through PatternOfTurn before it asks for facings. Nothing
 * here keeps state, so equal arguments give equal answers, which the generator needs to repeat a
 * board.
 */
#include "game/board/LevelPlan.h"

#include <cmath>
#include <cstdlib>

namespace game {

Pattern PatternFor(int number) {
    // Levels 1..20 are block 0 and 21..40 block 1. The block number is cast straight to Pattern,
    // so the order of the enum is the order of play.
    const int block = (number - 1) / kPatternBlock;
    if (number < 1 || block <= 0) return Pattern::Intro;
    // Finale is 11, so it starts at level 221 and holds for every later level.
    if (block >= static_cast<int>(Pattern::Finale)) return Pattern::Finale;
    return static_cast<Pattern>(block);
}

const char* PatternName(Pattern p) {
    switch (p) {
        case Pattern::Intro:
            return "intro";
        case Pattern::LongChains:
            return "long chains";
        case Pattern::Spirals:
            return "spirals";
        case Pattern::CrossingLanes:
            return "crossing lanes";
        case Pattern::FewFree:
            return "few free";
        case Pattern::TallBoards:
            return "tall boards";
        case Pattern::WideBoards:
            return "wide boards";
        case Pattern::TallChains:
            return "tall chains";
        case Pattern::WideSpirals:
            return "wide spirals";
        case Pattern::LanesAndDecoys:
            return "lanes and decoys";
        case Pattern::BigDecoys:
            return "big decoys";
        case Pattern::Finale:
            return "finale";
    }
    return "?";
}

bool IsBreather(int number) {
    return number >= 15 && number % 10 == 5;
}

Pattern PatternOfTurn(Pattern p, int number) {
    if (p != Pattern::Finale) return p;
    static constexpr Pattern kTurns[] = {Pattern::LongChains, Pattern::Spirals, Pattern::CrossingLanes,
                                         Pattern::FewFree};
    // Level 221 leaves 1 and plays Spirals, level 224 leaves 0 and plays LongChains. The number
    // must not be negative, or the index would be too.
    return kTurns[number % 4];
}

bool WantsFewFree(Pattern p) {
    // Finale itself answers false here, so a caller that wants the answer for a Finale level
    // passes the result of PatternOfTurn.
    return p == Pattern::FewFree || p == Pattern::LanesAndDecoys || p == Pattern::BigDecoys;
}
bool WantsLongChains(Pattern p) {
    return p == Pattern::LongChains || p == Pattern::TallChains;
}
bool IsTall(Pattern p) {
    return p == Pattern::TallBoards || p == Pattern::TallChains;
}
bool IsWide(Pattern p) {
    return p == Pattern::WideBoards || p == Pattern::WideSpirals;
}

std::optional<Direction> PreferredFacing(Pattern p, int width, int height, int col, int row) {
    switch (p) {
        case Pattern::LongChains:
        case Pattern::TallChains:
            // Lanes along every other column, the board's long side, alternating up and down; the columns
            // between are free to cross them.
            if (col % 2 != 0) return std::nullopt;
            return (col / 2) % 2 == 0 ? Direction::Up : Direction::Down;
        case Pattern::CrossingLanes:
        case Pattern::LanesAndDecoys:
            // Every third row a lane across, every other column a lane along; where they cross, either.
            if (row % 3 == 1 && col % 2 == 0) return std::nullopt;
            // Row 1 runs right, row 4 left, row 7 right again.
            if (row % 3 == 1) return (row / 3) % 2 == 0 ? Direction::Right : Direction::Left;
            if (col % 2 == 0) return (col / 2) % 2 == 0 ? Direction::Up : Direction::Down;
            return std::nullopt;
        case Pattern::Spirals:
        case Pattern::WideSpirals: {
            // Clockwise around the centre as seen from the camera: the top goes right, the right side down.
            const double dx = (col - (width - 1) / 2.0) / width, dz = (row - (height - 1) / 2.0) / height;
            // Offsets are shares of the board's sides, so the four sectors meet along the corner
            // diagonals on long boards too. On a 5 x 7 board cell (4, 3) has dx 0.4 and dz 0 and
            // faces down.
            if (std::abs(dx) > std::abs(dz)) return dx > 0 ? Direction::Down : Direction::Up;
            // Here dx is 0 as well: the exact centre cell, which exists only when both sides are
            // odd.
            if (dz == 0) return std::nullopt;
            return dz > 0 ? Direction::Right : Direction::Left;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace game
