#pragma once

// MainCameraView: the main camera's view planes and the box-in-view test.

#include <array>

#include <glm/vec3.hpp>

namespace kel {

// A view plane n·p + distance = 0 with a unit normal pointing into the view.
struct ViewPlane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};
using ViewPlanes = std::array<ViewPlane, 6>;

// Where the framework reads the main camera's view volume: the platform's main camera, unless a source is
// installed (tests, special views) that writes six planes (left, right, bottom, top, near, far).
class MainCameraView {
public:
    using Source = bool (*)(ViewPlanes& out);  // false when there is no view now

    // nullptr goes back to the main camera.
    static void SetSource(Source source) { source_ = source; }
    static Source GetSource() { return source_; }
    // False when there is no main camera (and no source).
    static bool CalculateFrustumPlanes(ViewPlanes& out);

    // True when the axis-aligned box touches the volume (conservative box-against-planes test).
    static bool TestPlanesAABB(const ViewPlanes& planes, const glm::vec3& center, const glm::vec3& extents);

private:
    static inline Source source_ = nullptr;
};

}  // namespace kel
