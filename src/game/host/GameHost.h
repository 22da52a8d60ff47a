#pragma once

// GameHost: the game's runtime without a window, for tests, benchmarks and headless runs.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Engine.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "input/EngineFingerSource.h"

namespace engine {
class RenderSubsystem;
class Renderer;
}  // namespace engine

namespace game {

class LevelController;

// The game's runtime without a window: the engine with physics, widgets, input, animation, particles and
// silent audio, the finger kit over the given input, the save store and the game's types. Tests, the
// benchmarks and the headless bot run levels on it; a renderer may be added for pictures.
class GameHost {
public:
    struct Options {
        engine::EngineConfig config;
        int screenWidth = 540;
        int screenHeight = 960;
        engine::RenderSubsystem* render = nullptr;  // not owned; added when given
    };

    explicit GameHost(Options options, engine::Input& input);
    // The game on an engine that already has its subsystems, such as engine::Platform's (which draws and
    // pumps the window's events) with its input and its renderer (given, the graphics-device rule reaches
    // it); all must outlive the host.
    GameHost(engine::Engine& engine, engine::Input& input, bool developmentMode,
             engine::Renderer* renderer = nullptr);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::Input& Input() { return input_; }
    engine::WidgetSubsystem& Widgets() { return widgets_; }

    // Loads a scene at once (between frames); throws engine::LoadError for a bad file.
    void LoadScene(const std::string& pathOrName);
    void RunFrame();
    void RunFrames(int n);
    // Runs frames until pred() holds or maxFrames ran; returns whether it held.
    template <class P>
    bool RunUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            if (QuitRequested()) return false;
            RunFrame();
        }
        return pred();
    }
    // A press in one frame and its release in the next, at a screen point (pixels, bottom-left origin).
    void Tap(glm::vec2 screenPoint);

    LevelController* Controller() const;
    glm::ivec2 ScreenSize() const;
    // The window was closed (or the engine asked to stop).
    bool QuitRequested() const { return engine_->QuitRequested(); }

private:
    engine::Input& input_;
    int width_;
    int height_;
    engine::PhysicsSubsystem physics_;
    engine::WidgetSubsystem widgets_;
    engine::InputSubsystem inputFrames_;
    engine::AnimationSubsystem animation_;
    engine::ParticleSubsystem particles_;
    engine::AudioSubsystem audio_{false};
    kel::EngineFingerSource fingerSource_;
    void RegisterTypes(bool developmentMode);
    void StartGame(engine::Renderer* renderer);

    std::unique_ptr<engine::Engine> ownedEngine_;
    engine::Engine* engine_ = nullptr;
    engine::RenderSubsystem* render_ = nullptr;
    bool external_ = false;  // the engine is someone else's, with its own subsystems
    bool drivesAntiAliasing_ = false;
};

}  // namespace game
