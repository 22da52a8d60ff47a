#pragma once

// CameraComponent: a camera on a scene object, posed by its transform and sized to the screen.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/Camera.h"

namespace engine {

// A camera on a scene object (registered as "Camera"): the camera math posed by the object's transform, with
// the viewport of the screen (the window's drawable size, or the configured size in null mode).
class CameraComponent : public Component {
public:
    // Edited fields.
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The active, enabled camera on an object tagged "MainCamera" (the first enabled one), or null.
    static CameraComponent* GetMain();

    // Screen size in pixels for every camera; the render subsystem keeps it in step with the window.
    static void SetScreenSize(glm::ivec2 size);
    static glm::ivec2 ScreenSize();

    // The camera math, posed and sized as of now.
    Camera& GetCamera();
    int GetPixelWidth() const { return ScreenSize().x; }
    int GetPixelHeight() const { return ScreenSize().y; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) { return GetCamera().WorldToScreenPoint(world); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) { return GetCamera().ScreenToWorldPoint(screen); }
    Ray ScreenPointToRay(const glm::vec2& screen) { return GetCamera().ScreenPointToRay(screen); }
    void CalculateFrustumPlanes(Camera::FrustumPlanes& out) { GetCamera().CalculateFrustumPlanes(out); }
    bool IsBoxInView(const Bounds& bounds) { return GetCamera().IsBoxInView(bounds); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Camera camera_;
};

}  // namespace engine
