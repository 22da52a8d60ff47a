/*
 * Starts each frame by pumping window events, then brings the input's screen size and the
 * camera-space canvases up to date. Startup registers a listener that forwards each event to the
 * input, and BeginFrame triggers it through the window's pump. The listener captures this, so it
 * is removed in Shutdown or, failing that, in the destructor; listener_ at 0 means none is
 * registered.
 */
#include "engine/platform/PlatformFrame.h"

#include <SDL2/SDL_events.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetComponents.h"

namespace engine {

PlatformFrame::PlatformFrame(Window& window, Input& input) : window_(window), input_(input) {
    canvases_.reserve(16);
    // Gives the input a size at construction, ahead of the first BeginFrame.
    UpdateScreenSize();
    if (window_.GetDpi() > 0.0f) input_.SetScreenDpi(window_.GetDpi());
}

PlatformFrame::~PlatformFrame() {
    if (EventPump* pump = window_.GetEvents(); pump && listener_) pump->RemoveListener(listener_);
}

void PlatformFrame::Startup(Engine&) {
    EventPump* pump = window_.GetEvents();
    // A second call while listening returns here; another listener would deliver each event to the
    // input twice.
    if (!pump || listener_) return;
    // The window's own listener runs first, so a resize is known before the event is converted to pixels.
    listener_ = pump->AddListener([this](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) UpdateScreenSize();
        input_.HandleEvent(e);
    });
}

void PlatformFrame::Shutdown(Engine&) {
    if (EventPump* pump = window_.GetEvents(); pump && listener_) pump->RemoveListener(listener_);
    listener_ = 0;
}

void PlatformFrame::BeginFrame() {
    window_.PumpEvents();
    // Read again after pumping, so a size change that arrived without a window event is still
    // picked up this frame.
    UpdateScreenSize();
    UpdateCameraCanvases();
}

void PlatformFrame::UpdateScreenSize() {
    const glm::ivec2 px = window_.GetDrawableSize();
    const glm::vec2 scale = window_.GetPixelScale();
    // An empty drawable, such as 0 by 0, keeps the last size, and a scale of 0 is passed on as 1.
    if (px.x > 0 && px.y > 0) input_.SetScreenSize(px.x, px.y, scale.y > 0.0f ? scale.y : 1.0f);
}

void PlatformFrame::UpdateCameraCanvases() {
    CameraComponent* main = CameraComponent::GetMain();
    // Without a main camera the canvases keep the values they were last given.
    if (!main) return;
    canvases_.clear();
    FindObjectsOfType<CanvasComponent>(canvases_);
    for (CanvasComponent* c : canvases_) {
        if (c->renderMode != Canvas::RenderMode::ScreenSpaceCamera) continue;
        Camera& cam = main->GetCamera();
        // The canvas gets a copy of the camera's values, so camera moves later in the frame show
        // up here only at the next BeginFrame.
        CanvasCamera cc;
        cc.position = cam.GetPosition();
        cc.right = cam.GetRight();
        cc.up = cam.GetUp();
        cc.forward = cam.GetForward();
        cc.fieldOfView = cam.fieldOfView;
        cc.orthographic = cam.projection == Camera::Projection::Orthographic;
        cc.orthographicSize = cam.orthographicSize;
        c->worldCamera = cc;
    }
}

}  // namespace engine
