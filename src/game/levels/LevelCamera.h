#pragma once

#include <array>

namespace game {

// The level camera: above and behind the board (towards -z), tilted down, perspective.
struct LevelCamera {
    static constexpr double kPitch = 65.0;            // degrees about x; positive tilts +z towards -y
    static constexpr double kFieldOfView = 40.0;      // vertical, degrees
    static constexpr double kAspect = 540.0 / 960.0;  // portrait view the board must fit
    static constexpr double kMargin = 1.0;            // cells of margin around the board

    std::array<double, 3> position{};
    double pitch = kPitch;
};

// The nearest camera, looking at the board centre, that shows a width x height board plus the margin.
LevelCamera CameraFor(int width, int height);

// Where a world point lands in the view, in fractions (0..1 across, 0..1 bottom to top); z is the depth.
std::array<double, 3> ViewPoint(const LevelCamera& camera, const std::array<double, 3>& world);

}  // namespace game
