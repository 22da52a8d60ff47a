#pragma once

// Platform: the engine with every platform subsystem plugged in, in frame order.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RunMode.h"

namespace engine {

class AnimationSubsystem;
class AudioSubsystem;
class GuiContext;
class Input;
class InputSubsystem;
class ParticleSubsystem;
class PhysicsSubsystem;
class RenderSubsystem;
class Renderer;
class WidgetSubsystem;
class Window;
class PlatformFrame;
class PresentationDrawer;

struct PlatformOptions {
    RunMode mode = RunMode::Window;  // a window falls back to offscreen, offscreen to null (one log line)
    int width = 540;                 // window size in screen points (null mode: the screen in pixels)
    int height = 960;
    std::string title = "Pawpath";
    bool vsync = true;
    bool touch = false;          // mobile-platform flag on, the mouse drives touch 0
    bool audio = true;           // open the audio device (never in null mode); silent when none opens
    bool immediateGui = true;    // create the immediate GUI context (inert without GL)
    std::string screenshotPath;  // written at shut-down from the last frame (keeps frame copies)
    EngineConfig engine;         // headless follows the mode when the mode is Null
};

// The engine with every platform subsystem plugged in, in frame order: the event pump (into Input, window
// size, quit and focus), the widget pass, physics, animation, particles, audio, rendering (the widgets
// mirrored again as the updates left them, the scene, then live particles, then the widget draw list, then
// the immediate GUI) and input retirement. One exists at a time; destroying it shuts the engine down before
// the subsystems.
class Platform {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Engine& GetEngine() { return *engine_; }
    // The mode actually running (after any fallback) and why it differs from the one asked for.
    RunMode GetMode() const;
    const std::string& GetFallbackReason() const;
    bool IsAudioOpen() const;

    Window& GetWindow();
    Renderer& GetRenderer();
    RenderSubsystem& GetRender() { return *render_; }
    Input& GetInput();
    WidgetSubsystem& GetWidgets() { return *widgets_; }
    PhysicsSubsystem& GetPhysics() { return *physics_; }
    GuiContext* GetGui() { return gui_.get(); }  // null when not asked for

    // Writes the last presented frame as PNG; false (logged) when there is none or it cannot be written.
    bool SaveScreenshot(const std::string& path);

    static Platform* TryInstance();

private:
    PlatformOptions options_;
    std::unique_ptr<RenderSubsystem> render_;
    std::unique_ptr<GuiContext> gui_;
    std::unique_ptr<PlatformFrame> frame_;
    std::unique_ptr<WidgetSubsystem> widgets_;
    std::unique_ptr<PhysicsSubsystem> physics_;
    std::unique_ptr<AnimationSubsystem> animation_;
    std::unique_ptr<ParticleSubsystem> particles_;
    std::unique_ptr<AudioSubsystem> audio_;
    std::unique_ptr<InputSubsystem> inputFrames_;
    std::unique_ptr<PresentationDrawer> drawer_;
    std::unique_ptr<Engine> engine_;  // declared last: destroyed first
    bool audioOpen_ = false;
};

}  // namespace engine
