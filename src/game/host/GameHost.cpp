/*
 * Builds and tears down the game's runtime around one of two engines: one it creates and fills
 * with its own subsystems, or one handed in by reference and marked by external_. Both
 * constructors run RegisterTypes and then StartGame, which starts the save store and points the
 * finger input at this host's fingerSource_. The finger input, the cheat manager and the camera's
 * screen size are reached through static calls, so a host's setup reaches beyond the host itself.
 */
#include "game/host/GameHost.h"

#include "devtools/CheatManager.h"
#include "ecs/EcsStartup.h"
#include "ecs_bridge/BridgeStartup.h"
#include "engine/SceneManager.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSubsystem.h"
#include "game/GameComponents.h"
#include "game/boot/PreloadMono.h"
#include "game/level/LevelController.h"
#include "input/FingerInput.h"
#include "input/FingerManagerMono.h"
#include "save/SaveStartup.h"
#include "ui/PopupComps.h"

namespace game {

GameHost::GameHost(Options options, engine::Input& input)
    : input_(input),
      width_(options.screenWidth),
      height_(options.screenHeight),
      widgets_(input),
      inputFrames_(input),
      fingerSource_(input),
      render_(options.render) {
    ownedEngine_ = std::make_unique<engine::Engine>(options.config);
    engine_ = ownedEngine_.get();
    RegisterTypes(options.config.developmentMode);
    input_.SetScreenSize(width_, height_, 1.0f);
    engine::CameraComponent::SetScreenSize({width_, height_});
    // The subsystems are passed by reference and, apart from render_, are members of this host, so
    // the engine has to be destroyed before them.
    if (render_ != nullptr) engine_->AddSubsystem(*render_);
    engine_->AddSubsystem(physics_);
    engine_->AddSubsystem(widgets_);
    engine_->AddSubsystem(inputFrames_);
    engine_->AddSubsystem(animation_);
    engine_->AddSubsystem(particles_);
    engine_->AddSubsystem(audio_);
    StartGame(render_ != nullptr ? &render_->GetRenderer() : nullptr);
}

// The engine's owner brings the subsystems and keeps the screen size in step with the window; the host's
// own subsystems stay unplugged.
GameHost::GameHost(engine::Engine& engine, engine::Input& input, bool developmentMode,
                   engine::Renderer* renderer)
    : input_(input),
      width_(input.ScreenWidth()),
      height_(input.ScreenHeight()),
      widgets_(input),
      inputFrames_(input),
      fingerSource_(input),
      engine_(&engine),
      external_(true) {
    RegisterTypes(developmentMode);
    StartGame(renderer);
}

void GameHost::RegisterTypes(bool developmentMode) {
    kel::EcsStartupReset();
    RegisterGame();
    kel::BridgeStartup();
    kel::CheatManager::Init();
    // Set after Init, so the caller's choice is what stands once registration ends.
    kel::CheatManager::enabled = developmentMode;
}

void GameHost::StartGame(engine::Renderer* renderer) {
    if (renderer != nullptr) {
        PreloadMono::UseRenderer(renderer);
        // Remembered so that the destructor clears the renderer only when this host has set one.
        drivesAntiAliasing_ = true;
    }
    kel::SaveStartup::Run(*engine_);
    // The state is replaced before the source is attached, so presses left from an earlier host
    // are not carried over.
    kel::FingerInput::State() = kel::FingerManagerState();
    kel::FingerInput::SetSource(&fingerSource_);
    kel::FingerManagerMono::InitRuntime();
    kel::PopupComp::Init();
}

GameHost::~GameHost() {
    // An owned engine goes first, while the subsystems and the finger source still exist; for an
    // engine handed in, ownedEngine_ is empty and this does nothing.
    ownedEngine_.reset();
    if (drivesAntiAliasing_) PreloadMono::UseRenderer(nullptr);
    kel::FingerInput::SetSource(nullptr);
    kel::FingerInput::State() = kel::FingerManagerState();
    kel::CheatManager::Init();
}

void GameHost::LoadScene(const std::string& pathOrName) {
    engine::SceneManager::LoadScene(pathOrName);
}

void GameHost::RunFrame() {
    // With neither a renderer nor an outside engine, the host applies its fixed size itself before
    // each frame, 540 by 960 by default.
    if (render_ == nullptr && !external_) engine::CameraComponent::SetScreenSize({width_, height_});
    engine_->RunFrame();
}

void GameHost::RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
}

void GameHost::Tap(glm::vec2 screenPoint) {
    input_.PressAt(screenPoint, -1);
    RunFrame();
    input_.ReleaseAt(screenPoint, -1);
    RunFrame();
}

glm::ivec2 GameHost::ScreenSize() const {
    // An outside engine's window may change size, so the size is read from the input each time;
    // width_ and height_ keep the values from construction.
    if (external_) return {input_.ScreenWidth(), input_.ScreenHeight()};
    return {width_, height_};
}

LevelController* GameHost::Controller() const {
    return LevelController::TryInstance();
}

}  // namespace game
