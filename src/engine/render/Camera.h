#pragma once

// Camera: view and projection maths, and conversions between world and screen points.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Geometry.h"

namespace engine {

// Camera math. World space is left-handed with Y up: a camera with the identity rotation looks along +Z with
// +X to its right. Screen points are in pixels with the origin at the bottom left; their z is the depth along
// the camera's forward axis. Rendering uses an OpenGL clip space (the view matrix flips Z).
class Camera {
public:
    enum class Projection { Perspective, Orthographic };

    // The six view planes in the order left, right, bottom, top, near, far; normals point into the view.
    using FrustumPlanes = std::array<Plane, 6>;

    Camera() = default;

    // Pose.
    void SetPose(const glm::vec3& position, const glm::quat& rotation) {
        position_ = position;
        rotation_ = rotation;
    }
    const glm::vec3& GetPosition() const { return position_; }
    const glm::quat& GetRotation() const { return rotation_; }
    glm::vec3 GetForward() const { return rotation_ * glm::vec3(0, 0, 1); }
    glm::vec3 GetUp() const { return rotation_ * glm::vec3(0, 1, 0); }
    glm::vec3 GetRight() const { return rotation_ * glm::vec3(1, 0, 0); }

    // Projection settings. fieldOfView is the vertical angle in degrees; orthographicSize is half the view
    // height.
    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Viewport in pixels.
    void SetViewport(int width, int height);
    int GetPixelWidth() const { return width_; }
    int GetPixelHeight() const { return height_; }
    float GetAspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    bool IsOrthographic() const { return projection == Projection::Orthographic; }

    // Matrices for an OpenGL clip space (camera looks down -Z in view space).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // (x, y) in pixels from the bottom left, z = depth along forward -> world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // World point -> (x, y) in pixels from the bottom left, z = depth along forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Ray from the near plane through the screen point; direction is unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // Writes the six view planes into out (no allocation).
    void CalculateFrustumPlanes(FrustumPlanes& out) const;
    FrustumPlanes CalculateFrustumPlanes() const {
        FrustumPlanes p;
        CalculateFrustumPlanes(p);
        return p;
    }
    // True when the box touches the volume bounded by the planes (conservative, like a box-versus-frustum
    // test).
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
    bool IsBoxInView(const Bounds& bounds) const { return TestPlanesAABB(CalculateFrustumPlanes(), bounds); }

private:
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    glm::vec2 HalfExtentsAtUnitDepth() const;

    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int width_ = 540;
    int height_ = 960;
};

}  // namespace engine
