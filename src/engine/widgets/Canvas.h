#pragma once

// Canvas: the root of a widget tree, its scaling, camera and screen-to-canvas mapping.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/UINode.h"

namespace engine {

class WidgetSystem;

// The camera a camera-space canvas stands in front of.
struct CanvasCamera {
    // The camera's axes in world space, as its owner defines them (screen right, screen up, view direction).
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
};

// The root of a widget tree. Its rectangle is the screen divided by the scaler's factor. A camera-space
// canvas fills the camera's view at planeDistance, so on screen it lies exactly where an overlay would.
class Canvas {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    std::string name;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws later, on top
    CanvasScaler scaler;
    float planeDistance = 100.0f;
    std::optional<CanvasCamera> worldCamera;
    bool enabled = true;

    // Whether pointers hit this canvas's widgets (its raycaster).
    bool InputActive() const { return inputActive_; }
    void SetInputActive(bool active) { inputActive_ = active; }

    UINode& Root() { return *root_; }
    const UINode& Root() const { return *root_; }
    WidgetSystem& System() const { return *system_; }

    // Of the last layout pass.
    float ScaleFactor() const { return scaleFactor_; }
    glm::vec2 Size() const { return size_; }  // canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / scaleFactor_; }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * scaleFactor_; }
    // World point of a canvas point: on the camera's plane for a camera canvas, pixel coordinates at z 0 for
    // an overlay (overlays live in screen space).
    glm::vec3 CanvasToWorld(glm::vec2 canvasPoint) const;
    bool UsesCamera() const { return renderMode == RenderMode::ScreenSpaceCamera && worldCamera.has_value(); }

private:
    friend class WidgetSystem;
    Canvas(WidgetSystem* system, std::string canvasName, int creationIndex);

    WidgetSystem* system_;
    std::unique_ptr<UINode> root_;
    bool inputActive_ = true;
    int creationIndex_ = 0;
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
};

}  // namespace engine
