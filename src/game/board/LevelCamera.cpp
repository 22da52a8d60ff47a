#include "game/board/LevelCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Axes {
    std::array<double, 3> right, up, forward;
};

// Rotation about x by `pitch`: identity looks along +z, positive pitch turns +z towards -y.
Axes AxesOf(double pitchDegrees) {
    const double a = pitchDegrees * kPi / 180.0;
    return {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The camera `distance` back along its view axis from the point (0, 0, targetZ).
LevelCamera Looking(double distance, double targetZ) {
    LevelCamera cam;
    const Axes ax = AxesOf(cam.pitch);
    for (std::size_t i = 0; i < 3; ++i) cam.position[i] = -distance * ax.forward[i];
    cam.position[2] += targetZ;
    return cam;
}

struct Extent {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    bool inFront = true;
};

// The view rectangle of the board with its margin, and of the dogs' heads above its edges.
Extent ExtentOf(const LevelCamera& cam, double halfW, double halfH) {
    Extent e;
    for (double x : {-halfW, halfW})
        for (double z : {-halfH, halfH})
            for (double y : {0.0, LevelCamera::kDogHeight}) {
                const auto v = ViewPoint(cam, {x, y, z});
                e.inFront = e.inFront && v[2] > 0;
                e.left = std::min(e.left, v[0]);
                e.right = std::max(e.right, v[0]);
                e.bottom = std::min(e.bottom, v[1]);
                e.top = std::max(e.top, v[1]);
            }
    return e;
}

constexpr double kBandBottom = LevelCamera::kBottomBand / LevelCamera::kViewHeight;
constexpr double kBandTop = 1.0 - LevelCamera::kHudBand / LevelCamera::kViewHeight;

// At `distance`, the look-at point that centres the board in the band below the HUD. Moving the point
// towards +z slides the board's image down, so bisect.
LevelCamera Centred(double distance, double halfW, double halfH) {
    double lo = -halfH, hi = halfH;
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        const Extent e = ExtentOf(Looking(distance, mid), halfW, halfH);
        (0.5 * (e.bottom + e.top) > 0.5 * (kBandBottom + kBandTop) ? lo : hi) = mid;
    }
    return Looking(distance, 0.5 * (lo + hi));
}

bool Fits(const LevelCamera& cam, double halfW, double halfH) {
    const Extent e = ExtentOf(cam, halfW, halfH);
    return e.inFront && e.left >= 0 && e.right <= 1 && e.bottom >= kBandBottom && e.top <= kBandTop;
}

}  // namespace

std::array<double, 3> ViewPoint(const LevelCamera& camera, const std::array<double, 3>& world) {
    const Axes ax = AxesOf(camera.pitch);
    const std::array<double, 3> v = {world[0] - camera.position[0], world[1] - camera.position[1],
                                     world[2] - camera.position[2]};
    const double depth = Dot(v, ax.forward);
    const double tanV = std::tan(camera.fieldOfView * 0.5 * kPi / 180.0);
    const double tanH = tanV * LevelCamera::kAspect;
    return {0.5 + 0.5 * Dot(v, ax.right) / (depth * tanH), 0.5 + 0.5 * Dot(v, ax.up) / (depth * tanV), depth};
}

LevelCamera CameraFor(int width, int height) {
    const double halfW = width * 0.5 + LevelCamera::kMargin;
    const double halfH = height * 0.5 + LevelCamera::kMargin;
    // Moving back along the view axis only shrinks the board's image, so bisect the distance.
    double lo = 0.5, hi = 1000.0;
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        (Fits(Centred(mid, halfW, halfH), halfW, halfH) ? hi : lo) = mid;
    }
    // Round up to centimetres so the file stays readable; the fit still holds a hair farther back.
    LevelCamera cam = Centred(std::ceil(hi * 100.0) / 100.0, halfW, halfH);
    for (double& p : cam.position) p = std::round(p * 10000.0) / 10000.0;
    return cam;
}

double ShortestDogPixels(const LevelCamera& camera, int width, int height) {
    double shortest = std::numeric_limits<double>::infinity();
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) {
            const double x = c - (width - 1) / 2.0, z = r - (height - 1) / 2.0;
            for (const auto& [dx, dz] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}}) {
                const auto a = ViewPoint(camera, {x + dx * LevelCamera::kDogBack, LevelCamera::kDogBodyY,
                                                  z + dz * LevelCamera::kDogBack});
                const auto b = ViewPoint(camera, {x + dx * LevelCamera::kDogFront, LevelCamera::kDogBodyY,
                                                  z + dz * LevelCamera::kDogFront});
                if (a[2] <= 0 || b[2] <= 0) return 0;
                shortest = std::min(shortest, std::hypot((a[0] - b[0]) * LevelCamera::kViewWidth,
                                                         (a[1] - b[1]) * LevelCamera::kViewHeight));
            }
        }
    return shortest;
}

}  // namespace game
