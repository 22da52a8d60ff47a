#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Facing of a dog on the board; the value times 90 is its yaw in degrees.
enum class Direction { Up = 0, Right = 1, Down = 2, Left = 3 };

inline constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Right, Direction::Down,
                                                         Direction::Left};

// One step along a direction in cells: Up is +row (+z), Right is +col (+x).
struct CellStep {
    int dc = 0;
    int dr = 0;
};

CellStep StepOf(Direction d);
float YawOf(Direction d);
// A yaw within 0.01 degrees of a multiple of 90 (any turn count); nullopt otherwise.
std::optional<Direction> DirectionFromYaw(double yawDegrees);
const char* DirectionName(Direction d);

struct Dog {
    int col = 0;
    int row = 0;
    Direction dir = Direction::Up;
    bool tutorial = false;  // carries the tag of the first tutorial

    bool operator==(const Dog&) const = default;
};

// A board of width x height cells; cell (c, r) has its centre at x = c - (width-1)/2, z = r - (height-1)/2.
struct Level {
    int width = 0;
    int height = 0;
    std::vector<Dog> dogs;

    bool operator==(const Level&) const = default;
};

double CellX(const Level& level, int col);
double CellZ(const Level& level, int row);

}  // namespace game
