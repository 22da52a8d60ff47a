#pragma once

// Window: the SDL window and its OpenGL context, with the offscreen and null fallbacks.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/EventPump.h"
#include "engine/render/RunMode.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    RunMode mode = RunMode::Window;
    int width = 540;  // window size in screen points (portrait by default)
    int height = 960;
    std::string title = "Pawpath";
    bool resizable = true;
    bool vsync = true;  // window mode only
};

// The SDL window and its OpenGL 3.3 core context. A window request on a machine without a display falls back
// to offscreen, and offscreen falls back to null when no GL context can be made; the fallback is reported in
// one line on stderr. In null mode there is no SDL video, no GL and no event pump; sizes are the configured
// ones.
class Window {
public:
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RunMode GetRequestedMode() const { return requested_; }
    RunMode GetMode() const { return mode_; }
    bool HasGL() const { return mode_ != RunMode::Null; }
    // Why the mode differs from the one requested (empty when it does not).
    const std::string& GetFallbackReason() const { return fallbackReason_; }
    // The GL renderer string (the graphics device); empty in null mode.
    const std::string& GetDeviceName() const { return deviceName_; }

    // Size in screen points and in drawable pixels (they differ on high-density displays).
    glm::ivec2 GetSize() const { return size_; }
    glm::ivec2 GetDrawableSize() const { return drawable_; }
    // Drawable pixels per screen point.
    glm::vec2 GetPixelScale() const;
    // Dots per inch of the display, or 0 when unknown.
    float GetDpi() const { return dpi_; }

    // Null in null mode.
    EventPump* GetEvents() { return HasGL() ? &pump_ : nullptr; }
    // Drains the SDL queue through the pump (updating size and the quit flag first); 0 in null mode.
    int PumpEvents();
    bool IsQuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    void SwapBuffers();
    // Resizes the window (or, in null mode, the configured size).
    void SetSize(int width, int height);

    SDL_Window* GetSdlWindow() const { return window_; }
    void* GetGlContext() const { return context_; }
    const char* GetVideoDriver() const;

private:
    bool TryCreate(RunMode mode, std::string& error);
    void Destroy();
    void RefreshSize();

    WindowSettings settings_;
    RunMode requested_;
    RunMode mode_ = RunMode::Null;
    std::string fallbackReason_;
    std::string deviceName_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInit_ = false;
    glm::ivec2 size_{0};
    glm::ivec2 drawable_{0};
    float dpi_ = 0.0f;
    bool quit_ = false;
    EventPump pump_;
    EventPump::ListenerId ownListener_ = 0;
};

}  // namespace engine
