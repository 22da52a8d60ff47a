#pragma once

// UIMath: conversions between screen pixels, canvases and rectangles.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/widgets/WidgetComponents.h"

namespace kel {

// Conversions between screen pixels (origin bottom left), a canvas and a rectangle inside it. A canvas's
// camera is its render camera; an overlay canvas has none and lives in screen space (world = pixels, z 0).
// The canvas must have been through a widget pass; before that the conversions answer the input or zero.
struct UIMath {
    static glm::vec3 ScreenToCanvasLocal(const engine::CanvasComponent& canvas, glm::vec2 screenPoint);
    static glm::vec3 ScreenToCanvasWorld(const engine::CanvasComponent& canvas, glm::vec2 screenPoint);
    static glm::vec2 ScreenToRectLocal(const engine::CanvasComponent& canvas,
                                       const engine::RectTransform& parentRectTransform,
                                       glm::vec2 screenPoint);
    static glm::vec3 ScreenToRectWorld(const engine::CanvasComponent& canvas,
                                       const engine::RectTransform& parentRectTransform,
                                       glm::vec2 screenPoint);
    // Through the canvas's camera; the point itself on an overlay canvas.
    static glm::vec2 RectWorldToScreen(const engine::CanvasComponent& canvas, glm::vec3 posRectWorld);
    static glm::vec2 RectWorldToRectLocal(const engine::RectTransform& parentRectTransform,
                                          glm::vec3 worldPoint);
    static glm::vec3 RectLocalToRectWorld(const engine::RectTransform& parentRectTransform,
                                          glm::vec2 localPoint);
    static glm::vec3 ScreenBottomLeftRectWorld(const engine::CanvasComponent& canvas,
                                               const engine::RectTransform& parentRectTransform);
    static glm::vec3 ScreenTopRightRectWorld(const engine::CanvasComponent& canvas,
                                             const engine::RectTransform& parentRectTransform);
    static glm::vec2 BottomLeftScreen() { return {0.0f, 0.0f}; }
    static glm::vec2 TopRightScreen();

    // Pixels per canvas unit by the scaler's reference resolution and match mode on the screen the canvas
    // renders to: match 2^((1-m)log2(W/RW) + m log2(H/RH)), expand min, shrink max, any other mode 0.
    static float CalculateScaleFactor(const engine::CanvasComponent& canvas,
                                      const engine::CanvasScaler& canvasScaler);
    // The same for a screen of the given size.
    static float CalculateScaleFactor(glm::vec2 screenSize, const engine::CanvasScaler& canvasScaler);
    // The screen's size in canvas units; the canvas's own scaler when canvasScaler is null (a canvas without
    // one: constant size 1).
    static glm::vec2 CalculateFullScreenPageDeltaSize(const engine::CanvasComponent& canvas,
                                                      const engine::CanvasScaler* canvasScaler = nullptr);

    // The screen's size in pixels: the widget pass's, else the main input's.
    static glm::vec2 ScreenSize();
};

}  // namespace kel
