/*
 * Assembles the whole runtime: it opens the window and renderer, sets up input, builds the
 * subsystems, then creates the engine and plugs them in. The window comes first because the mode
 * it ends up in decides whether there is a GUI, an audio device and a headless engine. A
 * file-level pointer holds the single live platform; it is set once the engine exists and cleared
 * at destruction. Most accessors simply forward to the renderer's window or the shared input.
 */
#include "engine/platform/Platform.h"

#include <stdexcept>

#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/gui/GuiContext.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/platform/PlatformFrame.h"
#include "engine/platform/PresentationDrawer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"

namespace engine {

namespace {
Platform* g_current = nullptr;
}

Platform::Platform(PlatformOptions options) : options_(std::move(options)) {
    // Checked before anything is built, and a throwing constructor runs no destructor, so the
    // existing platform and its pointer are left untouched.
    if (g_current)
        throw std::logic_error("Platform::Platform: expected no other platform, got one that exists already");

    WindowSettings ws;
    ws.mode = options_.mode;
    ws.width = options_.width;
    ws.height = options_.height;
    ws.title = options_.title;
    ws.vsync = options_.vsync;
    render_ = std::make_unique<RenderSubsystem>(ws, options_.screenshotPath);
    // Taken from the window and not from options_.mode, since a fallback may have changed the
    // mode. Asking for a window and ending in null mode must also turn off the GUI and audio
    // below.
    const bool null = render_->GetWindow().GetMode() == RunMode::Null;

    // The input instance outlives any one platform, so it is reset before this platform's settings
    // go in.
    Input& in = Input::Instance();
    in.Reset();
    in.SetMobilePlatform(options_.touch);
    in.SetMouseEmulatesTouch(options_.touch);
    if (null) in.SetScreenSize(options_.width, options_.height);
    if (options_.immediateGui && !null) {
        gui_ = std::make_unique<GuiContext>(render_->GetWindow());
        gui_->AttachTo(*render_);
    }
    frame_ = std::make_unique<PlatformFrame>(render_->GetWindow(), in);
    widgets_ = std::make_unique<WidgetSubsystem>(in);
    physics_ = std::make_unique<PhysicsSubsystem>();
    animation_ = std::make_unique<AnimationSubsystem>();
    particles_ = std::make_unique<ParticleSubsystem>();
    audio_ = std::make_unique<AudioSubsystem>(options_.audio && !null);
    inputFrames_ = std::make_unique<InputSubsystem>(in);

    EngineConfig config = options_.engine;
    // Null mode forces headless on; in the other modes the caller's own setting stands.
    if (null) config.headless = true;
    engine_ = std::make_unique<Engine>(config);
    // Set only after the engine has been built, so a throw in any construction above leaves
    // TryInstance returning null.
    g_current = this;

    RegisterWidgetComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RegisterAudioComponents();
    // Hook order inside a stage follows Order(), ties the order of adding: the pump first, then widgets.
    engine_->AddSubsystem(*frame_);
    engine_->AddSubsystem(*widgets_);
    engine_->AddSubsystem(*physics_);
    engine_->AddSubsystem(*animation_);
    engine_->AddSubsystem(*particles_);
    engine_->AddSubsystem(*audio_);
    engine_->AddSubsystem(*render_);
    engine_->AddSubsystem(*inputFrames_);
    // Read after the audio subsystem has been added and kept from then on, so IsAudioOpen reports
    // the state at construction.
    audioOpen_ = AudioMixer::Instance().HasDevice();

    drawer_ = std::make_unique<PresentationDrawer>(*widgets_, engine_->GetAssets());
    // The hook captures this, so it depends on the platform staying at one address; copying is
    // deleted in the class.
    render_->AddHook(RenderSubsystem::Stage::Overlay, [this](Renderer& r) { drawer_->Draw(r); });
}

Platform::~Platform() {
    // Objects go first (their OnDestroy may still reach subsystems), then the subsystems shut down.
    engine_.reset();
    // The GUI was built on render_'s window and attached to render_, so it goes while render_
    // still exists.
    gui_.reset();
    g_current = nullptr;
}

RunMode Platform::GetMode() const {
    return render_->GetWindow().GetMode();
}
const std::string& Platform::GetFallbackReason() const {
    return render_->GetWindow().GetFallbackReason();
}
bool Platform::IsAudioOpen() const {
    return audioOpen_;
}
Window& Platform::GetWindow() {
    return render_->GetWindow();
}
Renderer& Platform::GetRenderer() {
    return render_->GetRenderer();
}
Input& Platform::GetInput() {
    return Input::Instance();
}
bool Platform::SaveScreenshot(const std::string& path) {
    return render_->SaveScreenshot(path);
}
Platform* Platform::TryInstance() {
    return g_current;
}

}  // namespace engine
