#pragma once

// PlatformFrame: the first subsystem of every frame, pumping window events into the input.

#include <vector>

#include "engine/Subsystem.h"
#include "engine/render/EventPump.h"

namespace engine {

class CanvasComponent;
class Input;
class Window;

// The first thing of every frame: pumps the window's events into the Input (keeping its screen size and pixel
// scale in step with the window), so that the widget pass after it sees this frame's pointers; gives
// camera-space canvases the main camera.
class PlatformFrame final : public Subsystem {
public:
    PlatformFrame(Window& window, Input& input);
    ~PlatformFrame() override;

    const char* Name() const override { return "platform-frame"; }
    int Order() const override { return -1000; }  // before the widget pass (-500)
    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void BeginFrame() override;

private:
    void UpdateScreenSize();
    void UpdateCameraCanvases();

    Window& window_;
    Input& input_;
    EventPump::ListenerId listener_ = 0;
    std::vector<CanvasComponent*> canvases_;  // reused each frame
};

}  // namespace engine
