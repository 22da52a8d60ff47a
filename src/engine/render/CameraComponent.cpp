/*
 * Keeps the enabled scene cameras in a shared list and one screen size for all of them, and
 * refreshes a camera's maths from its fields, its transform and that size whenever GetCamera is
 * called.
 */
#include "engine/render/CameraComponent.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Transform.h"

namespace engine {

namespace {
using EnabledCameras = InstanceList<CameraComponent>;
glm::ivec2& Screen() {
    static glm::ivec2 size{540, 960};
    return size;
}
}  // namespace

void CameraComponent::OnEnable() {
    EnabledCameras::Join(this);
}

void CameraComponent::OnDisable() {
    EnabledCameras::Leave(this);
}

CameraComponent* CameraComponent::GetMain() {
    for (CameraComponent* c : EnabledCameras::Items())
        if (c->IsActiveAndEnabled() && c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void CameraComponent::SetScreenSize(glm::ivec2 size) {
    // An empty size, which Camera::SetViewport would throw on, is ignored and the last good one
    // stays.
    if (size.x > 0 && size.y > 0) Screen() = size;
}

glm::ivec2 CameraComponent::ScreenSize() {
    return Screen();
}

// The reference is to the member, so a later call updates the same object; changes made to it
// directly are overwritten then.
Camera& CameraComponent::GetCamera() {
    camera_.projection = orthographic ? Camera::Projection::Orthographic : Camera::Projection::Perspective;
    camera_.fieldOfView = fieldOfView;
    camera_.orthographicSize = orthographicSize;
    camera_.nearClipPlane = nearClipPlane;
    camera_.farClipPlane = farClipPlane;
    const Transform& t = GetTransform();
    camera_.SetPose(t.GetPosition(), t.GetRotation());
    camera_.SetViewport(Screen().x, Screen().y);
    return camera_;
}

}  // namespace engine
