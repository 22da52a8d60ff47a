/*
 * Converts a facing to a cell step, a yaw and a name and back from a yaw, and gives the world
 * position of cells on a board centred on the origin.
 */
#include "game/board/Level.h"

#include <cmath>

namespace game {

CellStep StepOf(Direction d) {
    switch (d) {
        case Direction::Up:
            return {0, 1};
        case Direction::Right:
            return {1, 0};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
    }
    return {};
}

float YawOf(Direction d) {
    return 90.0f * static_cast<float>(static_cast<int>(d));
}

std::optional<Direction> DirectionFromYaw(double yawDegrees) {
    if (!std::isfinite(yawDegrees)) return std::nullopt;
    const double quarters = yawDegrees / 90.0;
    const double nearest = std::round(quarters);
    // The error is turned back into degrees first: 89.995 is 0.005 off and passes as Right, 89.9
    // is refused.
    if (std::abs(quarters - nearest) * 90.0 > 0.01) return std::nullopt;
    // fmod comes before the cast so that a huge turn count fits the integer. It keeps the sign:
    // -90 degrees gives -1, and (-1 + 4) % 4 = 3 is Left.
    const long long turns = static_cast<long long>(std::fmod(nearest, 4.0));
    return static_cast<Direction>((turns % 4 + 4) % 4);
}

const char* DirectionName(Direction d) {
    switch (d) {
        case Direction::Up:
            return "up";
        case Direction::Right:
            return "right";
        case Direction::Down:
            return "down";
        case Direction::Left:
            return "left";
    }
    return "?";
}

double CellX(const Level& level, int col) {
    return col - (level.width - 1) / 2.0;
}
double CellZ(const Level& level, int row) {
    return row - (level.height - 1) / 2.0;
}

}  // namespace game
