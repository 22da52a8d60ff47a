#pragma once

// CanvasMono: a canvas's sorting order, camera mode and input switch.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// Sets its canvas's sorting order and camera mode as its scene wakes, and switches the canvas's input.
class CanvasMono : public engine::Component {
public:
    engine::Ref<engine::CanvasComponent> canvas;  // none: the canvas on this object
    int sortingOrder = 0;                         // 0 leaves the canvas's own order
    bool screenSpaceCamera = false;               // switch the canvas to camera space

    void Awake() override;

    // Enables or disables the canvas's raycaster, adding one to the canvas's object first when it has none.
    void SetInputActive(bool active);
    // The world point on the canvas plane under screenPos; false when there is no laid-out canvas.
    bool ScreenPointToWorldPos(glm::vec2 screenPos, glm::vec3& worldPoint) const;

private:
    engine::CanvasComponent* Canvas() const;
};

// Keeps its object floating in front of a camera-space canvas's camera: localPos along the camera's right,
// up and forward axes from the canvas plane, turned by localRotation (degrees) from the camera's rotation.
// Place it outside the canvas's own transform.
class CameraCanvasTransform : public engine::Component {
public:
    engine::Ref<engine::CanvasComponent> parentCanvas;
    glm::vec3 localPos{0.0f};
    glm::vec3 localRotation{0.0f};

    void LateUpdate() override;
    // One placement (LateUpdate does this every frame).
    void Place();
};

}  // namespace kel
