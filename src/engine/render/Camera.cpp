#include "engine/render/Camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::SetViewport(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Camera::SetViewport: expected a positive width and height, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    width_ = width;
    height_ = height;
}

glm::mat4 Camera::ViewMatrix() const {
    // Inverse of the camera's world matrix (no scale), then flip Z so the camera looks down -Z.
    glm::mat4 inv = glm::mat4_cast(glm::conjugate(rotation_)) * glm::translate(glm::mat4(1.0f), -position_);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * inv;
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (IsOrthographic()) {
        float h = orthographicSize, w = orthographicSize * GetAspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), GetAspect(), nearClipPlane, farClipPlane);
}

glm::vec2 Camera::HalfExtentsAtUnitDepth() const {
    if (IsOrthographic()) return {orthographicSize * GetAspect(), orthographicSize};
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {t * GetAspect(), t};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 ndc(2.0f * screen.x / static_cast<float>(width_) - 1.0f,
                  2.0f * screen.y / static_cast<float>(height_) - 1.0f);
    glm::vec2 half = HalfExtentsAtUnitDepth();
    float scale = IsOrthographic() ? 1.0f : screen.z;
    glm::vec3 local(ndc.x * half.x * scale, ndc.y * half.y * scale, screen.z);
    return position_ + rotation_ * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 local = glm::conjugate(rotation_) * (world - position_);
    glm::vec2 half = HalfExtentsAtUnitDepth();
    float scale = IsOrthographic() ? 1.0f : local.z;
    // A point in the camera's plane (depth 0) has no projection; keep it finite rather than dividing by zero.
    if (!IsOrthographic() && std::abs(scale) < 1e-12f) scale = 1e-12f;
    glm::vec2 ndc(local.x / (half.x * scale), local.y / (half.y * scale));
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(width_),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(height_), local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (IsOrthographic()) return {nearPoint, GetForward()};
    return {nearPoint, glm::normalize(nearPoint - position_)};
}

void Camera::CalculateFrustumPlanes(FrustumPlanes& out) const {
    // Gribb-Hartmann extraction from the clip matrix; GL clip space (-w <= x, y, z <= w).
    glm::mat4 m = ViewProjectionMatrix();
    auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 eq[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        glm::vec3 n(eq[i]);
        float len = glm::length(n);
        out[static_cast<size_t>(i)] = Plane(n / len, eq[i].w / len);
    }
}

bool Camera::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // Distance of the box corner furthest along the normal; if even that is outside, the box is outside.
        float r = glm::dot(bounds.extents, glm::abs(p.normal));
        if (p.GetDistanceToPoint(bounds.center) + r < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
