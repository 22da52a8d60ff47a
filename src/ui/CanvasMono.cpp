/*
 * Applies a canvas's sorting order, camera mode and input switch, and places objects in front of a
 * camera-space canvas. CanvasMono's methods first resolve their canvas through Canvas() and stop
 * when there is none. Awake writes the camera snapshot and CameraCanvasTransform reads it back
 * from the canvas, so Place has no effect until worldCamera is filled.
 */
#include "ui/CanvasMono.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/GameObject.h"
#include "engine/render/CameraComponent.h"
#include "ui/UIMath.h"

namespace kel {

engine::CanvasComponent* CanvasMono::Canvas() const {
    if (engine::CanvasComponent* c = canvas.Get()) return c;
    return GetGameObject().GetComponent<engine::CanvasComponent>();
}

void CanvasMono::Awake() {
    engine::CanvasComponent* c = Canvas();
    if (c == nullptr) return;
    if (sortingOrder != 0) c->sortingOrder = sortingOrder;
    if (!screenSpaceCamera) return;
    c->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    // A camera already given to the canvas wins. Otherwise the main camera's values are copied
    // once, and this component does not refresh them when that camera moves.
    if (c->worldCamera) return;
    if (engine::CameraComponent* main = engine::CameraComponent::GetMain()) {
        engine::Camera& cam = main->GetCamera();
        engine::CanvasCamera cc;
        cc.position = cam.GetPosition();
        cc.right = cam.GetRight();
        cc.up = cam.GetUp();
        cc.forward = cam.GetForward();
        cc.fieldOfView = cam.fieldOfView;
        cc.orthographic = cam.projection == engine::Camera::Projection::Orthographic;
        cc.orthographicSize = cam.orthographicSize;
        c->worldCamera = cc;
    }
}

void CanvasMono::SetInputActive(bool active) {
    engine::CanvasComponent* c = Canvas();
    if (c == nullptr) return;
    engine::GameObject& go = c->GetGameObject();
    auto* raycaster = go.GetComponent<engine::GraphicRaycasterComponent>();
    if (raycaster == nullptr) raycaster = &go.AddComponent<engine::GraphicRaycasterComponent>();
    raycaster->SetEnabled(active);
}

bool CanvasMono::ScreenPointToWorldPos(glm::vec2 screenPos, glm::vec3& worldPoint) const {
    const engine::CanvasComponent* c = Canvas();
    if (c == nullptr || c->GetCanvas() == nullptr) return false;
    worldPoint = UIMath::ScreenToCanvasWorld(*c, screenPos);
    return true;
}

void CameraCanvasTransform::LateUpdate() {
    Place();
}

void CameraCanvasTransform::Place() {
    const engine::CanvasComponent* c = parentCanvas.Get();
    if (c == nullptr || !c->worldCamera) return;
    const engine::CanvasCamera& cam = *c->worldCamera;
    const glm::vec3 position = cam.position + cam.forward * c->planeDistance + cam.right * localPos.x +
                               cam.up * localPos.y + cam.forward * localPos.z;
    // The columns are the camera's axes, so local x, y and z map to right, up and forward. They
    // must be orthonormal for the cast to give a rotation.
    const glm::quat cameraRotation = glm::quat_cast(glm::mat3(cam.right, cam.up, cam.forward));
    // The right-hand factor applies first: localRotation turns the object in camera axes, then the
    // camera's rotation turns the result.
    const glm::quat rotation = cameraRotation * glm::quat(glm::radians(localRotation));
    GetGameObject().GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace kel
