/*
 * Supplies the view planes, from an installed source or else the main camera, and tests boxes
 * against them.
 */
#include "misc/MainCameraView.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/CameraComponent.h"

namespace kel {

bool MainCameraView::CalculateFrustumPlanes(ViewPlanes& out) {
    // An installed source replaces the camera entirely, even when it returns false.
    if (source_ != nullptr) return source_(out);
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (camera == nullptr) return false;
    engine::Camera::FrustumPlanes planes;
    camera->CalculateFrustumPlanes(planes);
    for (std::size_t i = 0; i < planes.size(); ++i) out[i] = {planes[i].normal, planes[i].distance};
    return true;
}

bool MainCameraView::TestPlanesAABB(const ViewPlanes& planes, const glm::vec3& center,
                                    const glm::vec3& extents) {
    for (const ViewPlane& p : planes) {
        // The box's reach along the normal; wholly behind one plane means outside.
        const float reach = std::abs(p.normal.x) * extents.x + std::abs(p.normal.y) * extents.y +
                            std::abs(p.normal.z) * extents.z;
        // With normal (1, 0, 0), distance 5 and extents of 1, a center at x = -5.5 gives 0.5 and
        // stays; x = -7 gives -1 and is outside.
        if (glm::dot(p.normal, center) + p.distance + reach < 0.0f) return false;
    }
    // A box near a corner can lie outside the volume yet behind no single plane; it still passes.
    return true;
}

}  // namespace kel
