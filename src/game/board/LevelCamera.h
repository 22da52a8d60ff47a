#pragma once

#include <array>

namespace game {

// The level camera: above and behind the board (towards -z), tilted down, perspective. It frames the board in
// the part of the portrait view below the HUD, as close as the board allows.
struct LevelCamera {
    static constexpr double kPitch = 72.0;        // degrees about x; positive tilts +z towards -y
    static constexpr double kFieldOfView = 20.0;  // vertical, degrees; narrow, so far rows shrink little
    static constexpr double kViewWidth = 540.0;   // the portrait view the board must fit, in pixels
    static constexpr double kViewHeight = 960.0;
    static constexpr double kAspect = kViewWidth / kViewHeight;
    static constexpr double kHudBand = 120.0;    // pixels at the top kept for the HUD's buttons and text
    static constexpr double kBottomBand = 12.0;  // pixels kept free at the bottom
    static constexpr double kMargin = 0.2;       // cells of margin around the board
    static constexpr double kDogHeight = 0.7;    // top of a standing dog's head; far-row heads must show
    // The dog's body from the back of its torso to its nose, along its facing, at its body's height; what
    // "a dog's length on screen" measures.
    static constexpr double kDogBack = -0.3;
    static constexpr double kDogFront = 0.55;
    static constexpr double kDogBodyY = 0.36;

    std::array<double, 3> position{};
    double pitch = kPitch;
    double fieldOfView = kFieldOfView;
};

// The nearest camera that shows a width x height board plus the margin (and the heads of the dogs on its far
// row) inside the view below the HUD band, the board centred in that part of the view.
LevelCamera CameraFor(int width, int height);

// Where a world point lands in the view, in fractions (0..1 across, 0..1 bottom to top); z is the depth.
std::array<double, 3> ViewPoint(const LevelCamera& camera, const std::array<double, 3>& world);

// The shortest dog on a width x height board seen by `camera` in the kViewWidth x kViewHeight view: the
// length in pixels of the dog's body, over every cell and facing.
double ShortestDogPixels(const LevelCamera& camera, int width, int height);

}  // namespace game
