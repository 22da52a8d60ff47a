/*
 * Connects the window and renderer to the engine's frame loop. Startup subscribes to window events
 * and passes quit and focus changes to the engine; each frame then pumps events, submits the
 * enabled meshes through the main camera, runs the overlay and GUI hooks and presents. The
 * constructor decides whether presented frames are kept, which is what lets Shutdown write the
 * screenshot. Hooks sit in one shared list, and their removal is deferred while any of them is
 * running.
 */
#include "engine/render/RenderSubsystem.h"

#include <SDL2/SDL.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

RenderSubsystem::RenderSubsystem(const WindowSettings& settings, std::string screenshotPath)
    : window_(std::make_unique<Window>(settings)), screenshotPath_(std::move(screenshotPath)) {
    // The renderer keeps a reference to the window, so the window has to exist first.
    renderer_ = std::make_unique<Renderer>(*window_);
    renderer_->keepLastFrame = !screenshotPath_.empty();
    CameraComponent::SetScreenSize(window_->GetDrawableSize());
}

RenderSubsystem::~RenderSubsystem() {
    // Still plugged in (the engine outlives us): leave the frame loop first rather than dangle in it.
    if (engine_) engine_->RemoveSubsystem(*this);
    // The listener captures this, so it must not stay registered once the object is gone.
    if (EventPump* pump = window_->GetEvents()) pump->RemoveListener(listener_);
    // The renderer refers to the window and frees GL objects, so it goes before window_.
    renderer_.reset();
}

void RenderSubsystem::Startup(Engine& engine) {
    engine_ = &engine;
    RegisterRenderComponents();
    // The device the frames are drawn on; a name set before (a test's) is kept.
    if (engine.GraphicsDeviceName().empty()) engine.SetGraphicsDeviceName(window_->GetDeviceName());
    if (EventPump* pump = window_->GetEvents()) {
        listener_ = pump->AddListener([this](const SDL_Event& e) {
            // Shutdown nulls engine_, so a late event is ignored.
            if (!engine_) return;
            if (e.type == SDL_QUIT) engine_->RequestQuit();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                engine_->NotifyFocus(true);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                engine_->NotifyFocus(false);
        });
    }
}

void RenderSubsystem::Shutdown(Engine&) {
    if (!screenshotPath_.empty()) SaveScreenshot(screenshotPath_);
    if (EventPump* pump = window_->GetEvents()) pump->RemoveListener(listener_);
    listener_ = 0;
    engine_ = nullptr;
}

void RenderSubsystem::BeginFrame() {
    window_->PumpEvents();
    // Read after pumping, so a resize handled just now already counts for this frame's cameras.
    CameraComponent::SetScreenSize(window_->GetDrawableSize());
}

void RenderSubsystem::Render() {
    if (!renderer_->IsActive()) return;
    Renderer& r = *renderer_;
    CameraComponent* cam = CameraComponent::GetMain();
    // Without a main camera the frame is cleared to opaque black and the scene is skipped, but
    // both hook stages still run.
    r.clearColor = cam ? cam->backgroundColor : glm::vec4(0, 0, 0, 1);
    r.lighting = Light::Active() ? Light::Active()->ToLighting() : Lighting{};
    r.BeginFrame();
    if (cam) {
        for (MeshRenderer* mr : MeshRenderer::Enabled())
            if (mr->mesh && mr->IsActiveAndEnabled())
                r.Submit(*mr->mesh, mr->GetTransform().GetLocalToWorldMatrix(), mr->material);
        r.DrawScene(cam->GetCamera());
    }
    // Overlay hooks run before the renderer's EndFrame, which flushes the 2D batch; Gui hooks run
    // after it, straight into the window's framebuffer.
    RunHooks(Stage::Overlay);
    r.EndFrame();
    RunHooks(Stage::Gui);
}

void RenderSubsystem::EndFrame() {
    if (!renderer_->IsActive()) return;
    renderer_->Present();
    ++framesDrawn_;
}

RenderSubsystem::HookId RenderSubsystem::AddHook(Stage stage, std::function<void(Renderer&)> hook) {
    hooks_.push_back(std::make_shared<Hook>(Hook{nextHook_, stage, std::move(hook)}));
    return nextHook_++;
}

void RenderSubsystem::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
    // While hooks run the entry is only marked, because erasing would shift the indices RunHooks
    // is walking; the outermost RunHooks erases it afterwards.
    if (runningHooks_ == 0) std::erase_if(hooks_, [](const std::shared_ptr<Hook>& h) { return h->removed; });
}

void RenderSubsystem::RunHooks(Stage stage) {
    // Hooks added while running wait for the next frame; no copies of the hooks, so no allocation.
    ++runningHooks_;
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the hook alive even if its function changes the list, whose storage may
        // move on an add.
        std::shared_ptr<Hook> h = hooks_[i];
        if (h->stage == stage && !h->removed) h->fn(*renderer_);
    }
    if (--runningHooks_ == 0)
        std::erase_if(hooks_, [](const std::shared_ptr<Hook>& h) { return h->removed; });
}

bool RenderSubsystem::SaveScreenshot(const std::string& path) {
    std::string error;
    if (!renderer_->SaveLastFrame(path, &error)) {
        Log::Error("[Render] Screenshot not written: {}", error);
        return false;
    }
    Log::Info("[Render] Screenshot written to {} ({}x{})", path, renderer_->LastFrame().width,
              renderer_->LastFrame().height);
    return true;
}

}  // namespace engine
