#include "game/levels/LevelCamera.h"

#include <cmath>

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

LevelCamera AtDistance(double distance) {
    LevelCamera cam;
    const Axes ax = AxesOf(cam.pitch);
    for (int i = 0; i < 3; ++i)
        cam.position[static_cast<std::size_t>(i)] = -distance * ax.forward[static_cast<std::size_t>(i)];
    return cam;
}

bool Fits(const LevelCamera& cam, double halfW, double halfH) {
    for (double x : {-halfW, halfW})
        for (double z : {-halfH, halfH}) {
            const auto v = ViewPoint(cam, {x, 0, z});
            if (v[2] <= 0 || v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1) return false;
        }
    return true;
}

}  // namespace

std::array<double, 3> ViewPoint(const LevelCamera& camera, const std::array<double, 3>& world) {
    const Axes ax = AxesOf(camera.pitch);
    const std::array<double, 3> v = {world[0] - camera.position[0], world[1] - camera.position[1],
                                     world[2] - camera.position[2]};
    const double depth = Dot(v, ax.forward);
    const double tanV = std::tan(LevelCamera::kFieldOfView * 0.5 * kPi / 180.0);
    const double tanH = tanV * LevelCamera::kAspect;
    return {0.5 + 0.5 * Dot(v, ax.right) / (depth * tanH), 0.5 + 0.5 * Dot(v, ax.up) / (depth * tanV), depth};
}

LevelCamera CameraFor(int width, int height) {
    const double halfW = width * 0.5 + LevelCamera::kMargin;
    const double halfH = height * 0.5 + LevelCamera::kMargin;
    // Moving back along the view axis only shrinks the board's image towards the centre, so bisect.
    double lo = 0.5, hi = 1000.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (Fits(AtDistance(mid), halfW, halfH) ? hi : lo) = mid;
    }
    // Round up to centimetres so the file stays readable and the fit still holds.
    return AtDistance(std::ceil(hi * 100.0) / 100.0);
}

}  // namespace game
