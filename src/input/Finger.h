#pragma once

// Finger: one finger in one frame, with its plane hits.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "input/CameraRay.h"

namespace kel {

// One finger in one frame. A zeroed record means there is no finger.
struct Finger {
    glm::vec2 pos{0.0f};       // pixels, this frame
    glm::vec2 oldPos{0.0f};    // previous frame; equal to pos in the frame of the press
    glm::vec2 startPos{0.0f};  // where the press began
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool down = false;  // held this frame; false in the frame it is lifted
    bool onUI = false;
    bool inputStartedOnUI = false;
    float duration = 0.0f;    // seconds held
    int id = 0;               // touch finger id; -1 for the mouse; 0 in a record never touched
    float totalDelta = 0.0f;  // path length in pixels since the press

    bool operator==(const Finger&) const = default;

    bool downThisFrameNoUI() const { return downThisFrame && !onUI; }
    // Held, and the press did not begin on a widget.
    bool downNoUI() const { return down && !inputStartedOnUI; }

    // The screen's dots per inch, or 128 when the platform reports none.
    static float DPI();
    static constexpr float FallbackDpi = 128.0f;

    // Inches moved since the previous frame.
    glm::vec2 DeltaInch() const;

    // The point under the finger on the horizontal plane at height y; camera nullptr is the main camera.
    glm::vec3 HitY(float y, const ICameraRays* camera = nullptr) const;
    static glm::vec3 HitY(const glm::vec2& screenPos, float y, const ICameraRays* camera = nullptr);
    // Where the camera ray through screenPos meets plane; a point behind the camera counts too, and a ray
    // parallel to the plane answers the ray origin.
    static glm::vec3 HitPlane(const glm::vec2& screenPos, const Plane& plane,
                              const ICameraRays* camera = nullptr);
    static glm::vec3 HitPlane(const Ray& ray, const Plane& plane);

    // The camera used when none is given; the platform layer installs it.
    using MainCameraFn = const ICameraRays* (*)();
    static void SetMainCamera(MainCameraFn mainCamera);

private:
    static inline MainCameraFn mainCamera_ = nullptr;
};

}  // namespace kel
