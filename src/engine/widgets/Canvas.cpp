/*
 * Owns the canvas's root node and maps canvas points to world space by way of screen pixels.
 * Without a camera the pixels themselves are the world position; with one, the point lands on the
 * plane planeDistance in front of it.
 */
#include "engine/widgets/Canvas.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/widgets/WidgetSystem.h"

namespace engine {

Canvas::Canvas(WidgetSystem* system, std::string canvasName, int creationIndex)
    : name(std::move(canvasName)), system_(system), creationIndex_(creationIndex) {
    root_ = std::unique_ptr<UINode>(new UINode(this, nullptr, name));
    root_->rect.StretchToParent();
}

Canvas::~Canvas() {
    root_.reset();
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 canvasPoint) const {
    const glm::vec2 screen = CanvasToScreen(canvasPoint);
    if (!UsesCamera()) return {screen.x, screen.y, 0.0f};
    const CanvasCamera& cam = *worldCamera;
    const glm::vec2 screenSize = system_->ScreenSize();
    // World height of the view at the plane, then screen pixels to world units.
    const float viewHeight = cam.orthographic
                                 ? 2.0f * cam.orthographicSize
                                 : 2.0f * planeDistance * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // On a screen 1000 pixels high with orthographicSize 5 this is 0.01, so 100 pixels right of
    // centre is 1 unit along cam.right. A screen of no height puts each point at the plane's
    // centre.
    const float unitsPerPixel = screenSize.y > 0.0f ? viewHeight / screenSize.y : 0.0f;
    const glm::vec2 fromCentre = (screen - screenSize * 0.5f) * unitsPerPixel;
    return cam.position + cam.forward * planeDistance + cam.right * fromCentre.x + cam.up * fromCentre.y;
}

}  // namespace engine
