/*
 * Converts points between screen pixels, canvases and rectangles, and works out how many pixels
 * one canvas unit covers. A screen point goes through the live canvas to world space and from
 * there through a rectangle's transform to local space, unless the rectangle has a widget node
 * that converts the pixels directly. No state is kept here: canvas, node and screen size are
 * looked up on each call, and a null lookup leads to a simpler fallback.
 */
#include "ui/UIMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetSubsystem.h"

namespace kel {

namespace {

const engine::Canvas* Live(const engine::CanvasComponent& canvas) {
    return canvas.GetCanvas();
}

// Null without a widget subsystem or a node id, so the caller needs a second route.
const engine::UINode* NodeOf(const engine::RectTransform& rect) {
    engine::WidgetSubsystem* ws = engine::WidgetSubsystem::TryInstance();
    return ws && rect.NodeId() ? ws->Widgets().Find(rect.NodeId()) : nullptr;
}

}  // namespace

glm::vec2 UIMath::ScreenSize() {
    if (engine::WidgetSubsystem* ws = engine::WidgetSubsystem::TryInstance()) {
        const glm::vec2 s = ws->Widgets().ScreenSize();
        // Both sides must be positive; a subsystem whose size is still zero falls through to the
        // input's size.
        if (s.x > 0.0f && s.y > 0.0f) return s;
    }
    const engine::Input& in = engine::Input::Instance();
    return {static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight())};
}

glm::vec2 UIMath::TopRightScreen() {
    return ScreenSize();
}

// On an 800 x 600 canvas the canvas point (0, 0) becomes (-400, -300) and (400, 300) becomes (0,
// 0).
glm::vec3 UIMath::ScreenToCanvasLocal(const engine::CanvasComponent& canvas, glm::vec2 screenPoint) {
    const engine::Canvas* c = Live(canvas);
    if (c == nullptr) return {screenPoint, 0.0f};
    // The canvas rectangle's local origin is its pivot, the centre.
    const glm::vec2 local = c->ScreenToCanvas(screenPoint) - c->Size() * 0.5f;
    return {local, 0.0f};
}

glm::vec3 UIMath::ScreenToCanvasWorld(const engine::CanvasComponent& canvas, glm::vec2 screenPoint) {
    const engine::Canvas* c = Live(canvas);
    if (c == nullptr) return {screenPoint, 0.0f};
    return c->CanvasToWorld(c->ScreenToCanvas(screenPoint));
}

glm::vec2 UIMath::ScreenToRectLocal(const engine::CanvasComponent& canvas,
                                    const engine::RectTransform& parentRectTransform, glm::vec2 screenPoint) {
    // The node route does not consult the canvas; the world route below serves rectangles that
    // have no node.
    if (const engine::UINode* node = NodeOf(parentRectTransform)) return node->ScreenToLocal(screenPoint);
    return RectWorldToRectLocal(parentRectTransform, ScreenToCanvasWorld(canvas, screenPoint));
}

glm::vec3 UIMath::ScreenToRectWorld(const engine::CanvasComponent& canvas, const engine::RectTransform&,
                                    glm::vec2 screenPoint) {
    // Rectangles lie in their canvas's plane.
    return ScreenToCanvasWorld(canvas, screenPoint);
}

glm::vec2 UIMath::RectWorldToScreen(const engine::CanvasComponent& canvas, glm::vec3 posRectWorld) {
    const engine::Canvas* c = Live(canvas);
    // UsesCamera has to hold before worldCamera is dereferenced below.
    if (c == nullptr || !c->UsesCamera()) return {posRectWorld.x, posRectWorld.y};
    const engine::CanvasCamera& cam = *c->worldCamera;
    const glm::vec2 screen = c->System().ScreenSize();
    const glm::vec3 rel = posRectWorld - cam.position;
    const float depth = glm::dot(rel, cam.forward);
    // Half the world height visible at the point's depth; an orthographic view has the same at
    // every depth. With a 60 degree field of view and depth 10 it is 10 * tan(30) = 5.77, so a
    // 1080 pixel high screen gives 540 / 5.77, about 93.5 pixels per unit.
    const float halfHeight =
        cam.orthographic ? cam.orthographicSize : depth * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // The negated test also catches NaN. A perspective point at depth 0 has no height to divide
    // by, so it answers the screen's centre.
    if (!(std::abs(halfHeight) > 0.0f) || screen.y <= 0.0f) return screen * 0.5f;
    const float pixelsPerUnit = screen.y * 0.5f / halfHeight;
    return screen * 0.5f + glm::vec2(glm::dot(rel, cam.right), glm::dot(rel, cam.up)) * pixelsPerUnit;
}

glm::vec2 UIMath::RectWorldToRectLocal(const engine::RectTransform& parentRectTransform,
                                       glm::vec3 worldPoint) {
    const glm::vec3 p = parentRectTransform.InverseTransformPoint({worldPoint.x, worldPoint.y, 0.0f});
    return {p.x, p.y};
}

glm::vec3 UIMath::RectLocalToRectWorld(const engine::RectTransform& parentRectTransform,
                                       glm::vec2 localPoint) {
    return parentRectTransform.TransformPoint({localPoint.x, localPoint.y, 0.0f});
}

glm::vec3 UIMath::ScreenBottomLeftRectWorld(const engine::CanvasComponent& canvas,
                                            const engine::RectTransform& parentRectTransform) {
    return ScreenToRectWorld(canvas, parentRectTransform, BottomLeftScreen());
}

glm::vec3 UIMath::ScreenTopRightRectWorld(const engine::CanvasComponent& canvas,
                                          const engine::RectTransform& parentRectTransform) {
    return ScreenToRectWorld(canvas, parentRectTransform, TopRightScreen());
}

// The reference resolution must not be zero on either axis. A 1600 x 600 screen with an 800 x 600
// reference has ratios 2 and 1: expand gives 1, shrink gives 2, and a match of 0.5 gives 2^0.5 =
// 1.41.
float UIMath::CalculateScaleFactor(glm::vec2 screenSize, const engine::CanvasScaler& s) {
    const float a = screenSize.x / s.referenceResolution.x;
    const float b = screenSize.y / s.referenceResolution.y;
    switch (s.screenMatchMode) {
        case engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
            // Blending the logarithms lets opposite ratios cancel: 2 and 0.5 at a match of 0.5
            // give 1, where a plain average would give 1.25.
            return std::exp2((1.0f - m) * std::log2(a) + m * std::log2(b));
        }
        case engine::CanvasScaler::ScreenMatchMode::Expand:
            return std::min(a, b);
        case engine::CanvasScaler::ScreenMatchMode::Shrink:
            return std::max(a, b);
    }
    return 0.0f;
}

float UIMath::CalculateScaleFactor(const engine::CanvasComponent& canvas,
                                   const engine::CanvasScaler& canvasScaler) {
    const engine::Canvas* c = Live(canvas);
    return CalculateScaleFactor(c ? c->System().ScreenSize() : ScreenSize(), canvasScaler);
}

glm::vec2 UIMath::CalculateFullScreenPageDeltaSize(const engine::CanvasComponent& canvas,
                                                   const engine::CanvasScaler* canvasScaler) {
    const engine::Canvas* c = Live(canvas);
    const glm::vec2 screen = c ? c->System().ScreenSize() : ScreenSize();
    if (canvasScaler == nullptr)
        canvasScaler = canvas.GetGameObject().GetComponent<engine::CanvasScalerComponent>();
    const float factor = canvasScaler ? CalculateScaleFactor(screen, *canvasScaler) : 1.0f;
    // A factor of 0, as from an unlisted match mode, gives a zero size instead of a division by
    // zero. A 1600 x 600 screen at factor 2 is 800 x 300 units.
    return factor > 0.0f ? screen / factor : glm::vec2(0.0f);
}

}  // namespace kel
