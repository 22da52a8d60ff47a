/*
 * Runs a Dear ImGui context for one window, from SDL input to OpenGL drawing. Events arriving
 * between frames update the stored pointer and button state or go to the SDL backend; Frame then
 * hands that state to ImGui, calls the registered passes in order and renders the result. Code
 * that switches to this context during events and frames puts the previous one back, so several
 * contexts can coexist. If the window has no GL, the context stays null and Frame returns at once.
 */
#include "engine/gui/GuiContext.h"

#include <cstdio>
#include <exception>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/Log.h"
#include "engine/gui/GuiState.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Text.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
// Size the font atlas is rasterised at; widgets scale it to kUnitFontSize units.
constexpr float kAtlasFontPixels = 32.0f;
}  // namespace

GuiContext::GuiContext(Window& window) : window_(window) {
    if (!window_.HasGL() || !window_.GetSdlWindow()) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // The atlas is built later, so the font's own size is not known yet; remember the requested one.
    baseFontSize_ = kAtlasFontPixels;
    if (!io.Fonts->AddFontFromFileTTF(TextCache::kDefaultFont, kAtlasFontPixels)) {
        Log::Warning("[Gui] Cannot open font '{}'; using the built-in one", TextCache::kDefaultFont);
        io.Fonts->AddFontDefault();
        // ApplyFontScale divides by this value, so it must match the font actually loaded.
        baseFontSize_ = 13.0f;
    }
    ImGui_ImplSDL2_InitForOpenGL(window_.GetSdlWindow(), window_.GetGlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Lets the destructor find out whether the GL context that owns the backend's objects still
    // exists.
    glContextGeneration_ = GlContext::CurrentGeneration();
    ImGui::SetCurrentContext(previous ? previous : context_);
    if (EventPump* pump = window_.GetEvents())
        listener_ = pump->AddListener([this](const SDL_Event& e) { OnEvent(e); });
}

GuiContext::~GuiContext() {
    // The hook captures this, so it has to go before anything it uses is torn down.
    if (attached_) attached_->RemoveHook(hook_);
    if (!context_) return;
    if (EventPump* pump = window_.GetEvents()) pump->RemoveListener(listener_);
    // The backend shutdown calls act on whichever context is current.
    ImGui::SetCurrentContext(context_);
    if (GlContext::Alive(glContextGeneration_)) {
        ImGui_ImplOpenGL3_Shutdown();
    } else {
        Log::Warning("[Gui] GL context gone before the GUI; its GPU objects were not released");
    }
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void GuiContext::AttachTo(RenderSubsystem& render) {
    // Dropping the earlier hook keeps a second attach from running Frame twice per frame.
    if (attached_) attached_->RemoveHook(hook_);
    attached_ = &render;
    hook_ = render.AddHook(RenderSubsystem::Stage::Gui, [this](Renderer&) { Frame(); });
}

GuiContext::PassId GuiContext::AddPass(std::function<void()> pass) {
    PassId id = nextId_++;
    passes_.push_back(std::make_shared<Pass>(Pass{id, std::move(pass)}));
    return id;
}

// Marks the pass first, so a running frame skips it if its turn has not come. Unknown ids have no
// effect.
void GuiContext::RemovePass(PassId id) {
    for (auto& p : passes_)
        if (p->id == id) p->removed = true;
    // Frame walks the list by index, so during this context's own frame the erase is left to the
    // end of Frame.
    if (current_ != this) std::erase_if(passes_, [](const std::shared_ptr<Pass>& p) { return p->removed; });
}

size_t GuiContext::PassCount() const {
    size_t n = 0;
    for (const auto& p : passes_) n += p->removed ? 0 : 1;
    return n;
}

void GuiContext::OnEvent(const SDL_Event& e) {
    glm::vec2 scale = window_.GetPixelScale();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL gives window coordinates, while the GUI uses drawable pixels: with a pixel scale
            // of 2, (100, 50) becomes (200, 100).
            pointer_ = glm::vec2(e.motion.x, e.motion.y) * scale;
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_ = glm::vec2(e.button.x, e.button.y) * scale;
            if (e.button.button == SDL_BUTTON_LEFT) {
                buttonHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
                // A press and release between two frames still counts as a click.
                if (buttonHeld_) buttonPressedSinceFrame_ = true;
            }
            return;
        default:
            break;
    }
    // Keys, text and the wheel go through the backend.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui::SetCurrentContext(previous);
}

void GuiContext::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The GUI works in drawable pixels, like the rest of the renderer's 2D drawing.
    glm::ivec2 size = window_.GetDrawableSize();
    // Set after the SDL backend's NewFrame, which writes its own display size, and before
    // ImGui::NewFrame, which reads it.
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // The pointer starts at -1 until the first mouse event; -FLT_MAX is ImGui's value for no
    // mouse.
    io.MousePos = pointer_.x < 0 ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(pointer_.x, pointer_.y);
    // A click that began and ended between frames shows as down for this frame and up in the next,
    // which is the sequence a button needs.
    io.MouseDown[0] = buttonHeld_ || buttonPressedSinceFrame_;
    buttonPressedSinceFrame_ = false;
    ImGui::NewFrame();
    gui_detail::BeginRoot(*this);
}

void GuiContext::EndFrame() {
    gui_detail::EndRoot();
    // Counts items only, since the root window spans the whole display. The result is kept until
    // the next frame ends.
    wantsPointer_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool GuiContext::WantsPointer() const {
    return wantsPointer_;
}

void GuiContext::Frame() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    BeginFrame();
    // From here until it is cleared, RemovePass only marks entries.
    current_ = this;
    const size_t count = passes_.size();  // passes added during the frame start next frame
    for (size_t i = 0; i < count; ++i) {
        // Copying the pointer keeps the function alive even if the pass adds others and the vector
        // reallocates.
        std::shared_ptr<Pass> pass = passes_[i];
        if (pass->removed) continue;
        gui_detail::BeginPass(pass->id);
        try {
            pass->fn();
        } catch (const std::exception& e) {
            Log::Exception("[Gui] A GUI pass failed: {}", e.what());
        }
        // Also reached after a caught exception, so the next pass starts with no scopes left open.
        gui_detail::EndPass();
    }
    current_ = nullptr;
    std::erase_if(passes_, [](const std::shared_ptr<Pass>& p) { return p->removed; });
    EndFrame();
    ImGui::SetCurrentContext(previous ? previous : context_);
}

}  // namespace engine
