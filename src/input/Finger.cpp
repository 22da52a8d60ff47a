/*
 * Computes a finger's movement in inches and the points it touches on a plane. The hit functions
 * narrow down step by step: a height becomes a horizontal plane, a screen point becomes a camera
 * ray, and the last overload does the arithmetic.
 */
#include "input/Finger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "input/FingerInput.h"

namespace kel {

float Finger::DPI() {
    const IFingerSource* source = FingerInput::Source();
    float dpi = source != nullptr ? source->ScreenDpi() : 0.0f;
    return dpi > 0.0f ? dpi : FallbackDpi;
}

glm::vec2 Finger::DeltaInch() const {
    // At the fallback of 128 dots per inch, a move of 64 pixels gives 0.5.
    return (pos - oldPos) / DPI();
}

glm::vec3 Finger::HitY(float y, const ICameraRays* camera) const {
    return HitY(pos, y, camera);
}

glm::vec3 Finger::HitY(const glm::vec2& screenPos, float y, const ICameraRays* camera) {
    return HitPlane(screenPos, Plane(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, y, 0.0f)), camera);
}

glm::vec3 Finger::HitPlane(const glm::vec2& screenPos, const Plane& plane, const ICameraRays* camera) {
    // A camera passed in wins over the installed one; the installed function may itself answer
    // null, hence the second test.
    if (camera == nullptr && mainCamera_ != nullptr) camera = mainCamera_();
    if (camera == nullptr)
        throw std::invalid_argument("Finger::HitPlane: expected a camera or a main camera, got neither");
    return HitPlane(camera->ScreenPointToRay(screenPos), plane);
}

glm::vec3 Finger::HitPlane(const Ray& ray, const Plane& plane) {
    const float d = glm::dot(ray.direction, plane.normal);
    const float tolerance = std::max(1e-6f * std::fabs(d), 8.0f * std::numeric_limits<float>::denorm_min());
    float distance = 0.0f;
    // For a ray from height 10 straight down and a plane with normal (0, 1, 0) and distance -2,
    // this is -(10 - 2) / -1 = 8.
    if (std::fabs(d) >= tolerance) distance = -(glm::dot(ray.origin, plane.normal) + plane.distance) / d;
    return ray.GetPoint(distance);
}

void Finger::SetMainCamera(MainCameraFn mainCamera) {
    mainCamera_ = mainCamera;
}

}  // namespace kel
