#pragma once

// GuiContext: the Dear ImGui context of one window and the GUI passes it runs each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/EventPump.h"

struct ImGuiContext;

namespace engine {

class Window;
class RenderSubsystem;

// Owns the Dear ImGui context and its SDL2 and OpenGL3 backends for one window, and runs the GUI passes: the
// functions that draw immediate-mode widgets through engine::Gui every frame. Without GL (null mode) it is
// inert: passes are not called and every widget reports nothing pressed.
//
// Coordinates are drawable pixels from the top-left corner, before Gui::SetScale.
class GuiContext {
public:
    explicit GuiContext(Window& window);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    bool IsActive() const { return context_ != nullptr; }

    using PassId = int;
    // Passes run in the order they were added. Removing (even from inside a pass) takes effect at once.
    PassId AddPass(std::function<void()> pass);
    void RemovePass(PassId id);
    size_t PassCount() const;

    // One GUI frame: new frame, every pass, then draw. Call after the scene and 2D drawing, before Present.
    void Frame();
    // Runs Frame() at the render subsystem's GUI stage every frame until this context is destroyed (the
    // subsystem must outlive it).
    void AttachTo(RenderSubsystem& render);

    // True when the pointer is over a GUI window or widget (the game should ignore the press).
    bool WantsPointer() const;
    // The pointer as the GUI sees it, in drawable pixels from the top-left.
    glm::vec2 Pointer() const { return pointer_; }

    // The context whose frame is running, or null outside Frame().
    static GuiContext* TryInstance() { return current_; }
    // Pixel height of the GUI font atlas.
    float AtlasFontSize() const { return baseFontSize_; }

private:
    void OnEvent(const union SDL_Event& e);
    void BeginFrame();
    void EndFrame();

    struct Pass {
        PassId id;
        std::function<void()> fn;
        bool removed = false;
    };

    Window& window_;
    ImGuiContext* context_ = nullptr;
    EventPump::ListenerId listener_ = 0;
    std::vector<std::shared_ptr<Pass>> passes_;  // shared so a running pass survives changes to the list
    PassId nextId_ = 1;
    glm::vec2 pointer_{-1.0f};
    bool buttonHeld_ = false;
    bool buttonPressedSinceFrame_ = false;
    float baseFontSize_ = 13.0f;
    uint64_t glContextGeneration_ = 0;
    bool wantsPointer_ = false;
    RenderSubsystem* attached_ = nullptr;
    int hook_ = 0;

    static inline GuiContext* current_ = nullptr;
};

}  // namespace engine
