#pragma once

// RenderSubsystem: the frame loop's link to the window, the renderer and the immediate GUI.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

// Plugs the window and the renderer into the frame loop. BeginFrame pumps SDL events (quit and focus reach
// the engine) and keeps the cameras' screen size in step with the window; Render draws the enabled mesh
// renderers through the main camera, then the 2D overlays and the immediate GUI; EndFrame presents. In null
// mode only the screen size is kept. With a screenshot path, the last frame is written as PNG at shut-down.
class RenderSubsystem final : public Subsystem {
public:
    explicit RenderSubsystem(const WindowSettings& settings = {}, std::string screenshotPath = {});
    ~RenderSubsystem() override;

    const char* Name() const override { return "render"; }
    int Order() const override { return 100; }  // after input and physics in each hook

    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    Window& GetWindow() { return *window_; }
    Renderer& GetRenderer() { return *renderer_; }

    // Drawing after the scene: Overlay for 2D (widgets), Gui for the immediate GUI (drawn last). Hooks run in
    // the order they were added; the id removes one.
    enum class Stage { Overlay, Gui };
    using HookId = int;
    HookId AddHook(Stage stage, std::function<void(Renderer&)> hook);
    void RemoveHook(HookId id);

    // Writes the last presented frame now; false (with a log line) when there is none or it cannot be
    // written.
    bool SaveScreenshot(const std::string& path);
    int GetFramesDrawn() const { return framesDrawn_; }

private:
    struct Hook {
        HookId id;
        Stage stage;
        std::function<void(Renderer&)> fn;
        bool removed = false;
    };
    void RunHooks(Stage stage);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::string screenshotPath_;
    Engine* engine_ = nullptr;
    EventPump::ListenerId listener_ = 0;
    std::vector<std::shared_ptr<Hook>> hooks_;  // shared so a running hook survives its own removal
    HookId nextHook_ = 1;
    int framesDrawn_ = 0;
    int runningHooks_ = 0;
};

}  // namespace engine
