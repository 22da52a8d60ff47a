/*
 * Opens an SDL window with an OpenGL context and steps down from window to offscreen to null mode
 * when that fails. The constructor walks through the modes; TryCreate either completes one or
 * undoes its partial work through Destroy, so the next attempt starts afresh. Once GL is up, a
 * listener on the event pump keeps the sizes and the quit flag current. In null mode the sizes are
 * plain stored numbers, and pumping or swapping does nothing.
 */
#include "engine/render/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

namespace {

bool HasDisplayEnvironment() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wl && *wl);
}

// Keeps the GL driver libraries that the context loaded from being unloaded when SDL lets go of EGL/GLX.
// Loading llvmpipe again for every window is slow, and leak reports from an unloaded driver cannot name it.
void PinGlDriverLibraries() {
    // RTLD_NOLOAD keeps dlopen from loading anything new, and RTLD_NODELETE marks a library that
    // is already loaded as permanent. Returning 0 continues the walk to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            const char* path = info->dlpi_name;
            if (path && *path &&
                (std::strstr(path, "/dri/") || std::strstr(path, "_mesa") ||
                 std::strstr(path, "libgallium") || std::strstr(path, "libLLVM") ||
                 std::strstr(path, "libglapi")))
                dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window(const WindowSettings& settings) : settings_(settings), requested_(settings.mode) {
    // One bad dimension replaces both: 800 x 0 becomes 540 x 960.
    if (settings_.width <= 0 || settings_.height <= 0) {
        settings_.width = 540;
        settings_.height = 960;
    }
    std::string error;
    // want moves down the fallback chain while requested_ keeps the original wish, which the later
    // comparison with mode_ needs.
    RunMode want = requested_;
    if (want == RunMode::Window && !HasDisplayEnvironment()) {
        fallbackReason_ = "no display (DISPLAY and WAYLAND_DISPLAY unset)";
        want = RunMode::Offscreen;
    }
    if (want == RunMode::Window && !TryCreate(RunMode::Window, error)) {
        fallbackReason_ = "no window: " + error;
        want = RunMode::Offscreen;
    }
    if (want == RunMode::Offscreen && mode_ == RunMode::Null && !TryCreate(RunMode::Offscreen, error)) {
        // Appended rather than assigned, so when both attempts fail the log gives the window's
        // reason and the offscreen one, joined by "; ".
        fallbackReason_ += (fallbackReason_.empty() ? "" : "; ") + ("no offscreen GL: " + error);
        want = RunMode::Null;
    }
    if (want == RunMode::Null) {
        mode_ = RunMode::Null;
        size_ = drawable_ = {settings_.width, settings_.height};
    }
    if (mode_ != requested_)
        Log::Warning("[Window] {}; running in {} mode", fallbackReason_, RunModeName(mode_));
    if (HasGL()) {
        // The listener captures this, which holds because a Window can be neither copied nor
        // moved.
        ownListener_ = pump_.AddListener([this](const SDL_Event& e) {
            if (e.type == SDL_QUIT) quit_ = true;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                RefreshSize();
        });
    }
}

Window::~Window() {
    Destroy();
}

bool Window::TryCreate(RunMode mode, std::string& error) {
    // The hint is in force only while SDL picks its driver, and is reset straight after so that it
    // does not steer a later Window in the same process. Override priority puts it ahead of the
    // environment variable.
    if (mode == RunMode::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (mode == RunMode::Offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!ok) {
        error = SDL_GetError();
        return false;
    }
    // Set before the first step that can still fail, so that Destroy shuts the video subsystem
    // down again.
    videoInit_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    // SDL may settle for a driver that shows nothing. For a window request that counts as a
    // failure, so the caller ends up in offscreen mode with a reason rather than with an invisible
    // window.
    if (mode == RunMode::Window && (driverName == "offscreen" || driverName == "dummy")) {
        error = "only the '" + driverName + "' video driver is available";
        Destroy();
        return false;
    }

    // These have to be set before SDL_CreateWindow, because the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Single-sampled: the renderer multisamples into its own framebuffer and resolves into this one.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mode == RunMode::Window && settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (mode == RunMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings_.width, settings_.height, flags);
    if (!window_) {
        error = SDL_GetError();
        Destroy();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SDL_GetError();
        Destroy();
        return false;
    }
    // The epoxy queries and glGetString below need a current context.
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy gives the version as 10 * major + minor, so 3.3 is 33. OpenGL ES is turned down
    // because the shaders are written for "#version 330 core".
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = "the GL context is not desktop OpenGL 3.3 or newer";
        Destroy();
        return false;
    }
    if (mode == RunMode::Window) SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0);
    const GLubyte* device = glGetString(GL_RENDERER);
    deviceName_ = device ? reinterpret_cast<const char*>(device) : "";
    // Has to run while the context exists, when its driver libraries are loaded and can be found.
    PinGlDriverLibraries();
    GlContext::BeginNew();
    // Set only once nothing can fail any more; HasGL and the constructor's fallback test both rely
    // on mode_ staying Null until then.
    mode_ = mode;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // If the display or its density cannot be read, dpi_ keeps 0, meaning unknown.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) dpi_ = ddpi;
    RefreshSize();
    return true;
}

// Tears down in reverse order of creation: context, window, video subsystem. Each step checks its
// own handle and clears it, so this works after a partial TryCreate and does nothing on a second
// call.
void Window::Destroy() {
    deviceName_.clear();
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
        GlContext::End();
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }
}

void Window::RefreshSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &size_.x, &size_.y);
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
}

glm::vec2 Window::GetPixelScale() const {
    // Avoids a division by zero before a size is known. Otherwise 540 x 960 points on a 1080 x
    // 1920 drawable give a scale of (2, 2).
    if (size_.x <= 0 || size_.y <= 0) return {1.0f, 1.0f};
    return glm::vec2(drawable_) / glm::vec2(size_);
}

int Window::PumpEvents() {
    if (!HasGL()) return 0;
    return pump_.Poll();
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    settings_.width = width;
    settings_.height = height;
    // Null mode has no display density, so points and pixels are the same.
    if (!window_) {
        size_ = drawable_ = {width, height};
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    // Reads the sizes back at once, so the getters do not have to wait for the resize event to be
    // pumped.
    RefreshSize();
}

const char* Window::GetVideoDriver() const {
    return videoInit_ ? SDL_GetCurrentVideoDriver() : "";
}

}  // namespace engine
