#pragma once

// Engine: the platform runtime that owns the scenes, time, the subsystems and the frame loop.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Time.h"

namespace engine {

class Lifecycle;
class Subsystem;
class SceneManagerState;
class AssetStore;
class PreferenceStore;
class Scene;

struct EngineConfig {
    std::filesystem::path
        contentRoot;                // the content/ folder; empty: $PAWPATH_CONTENT_DIR, else the built-in one
    std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/pawpath (or ~/.local/share/pawpath)
    bool deterministic = false;     // every frame lasts exactly fixedFrameTime
    float fixedFrameTime = 1.0f / 60.0f;
    bool developmentMode = false;
    bool headless = false;
    bool loadProjectSettings = true;  // read contentRoot/project.json when it exists
    std::string version;              // empty: the build's version
    std::string deviceModel;          // empty: from the machine
};

// The platform runtime: owns the scenes, their objects, time, the subsystems and the frame loop. Exactly one
// exists at a time; start-up is its constructor, shut-down its destructor (objects get OnDestroy, then the
// subsystems shut down in reverse order).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();  // std::logic_error when no engine runs
    static Engine* TryInstance() noexcept;

    const EngineConfig& Config() const noexcept { return config_; }
    const std::filesystem::path& ContentRoot() const noexcept { return config_.contentRoot; }
    Lifecycle& GetLifecycle() noexcept { return *lifecycle_; }
    TimeState& GetTime() noexcept { return time_; }
    SceneManagerState& GetSceneManager() noexcept { return *scenes_; }
    AssetStore& GetAssets() noexcept { return *assets_; }
    PreferenceStore& GetPreferences() noexcept { return *preferences_; }
    const std::string& GraphicsDeviceName() const noexcept { return graphicsDevice_; }
    void SetGraphicsDeviceName(std::string name) { graphicsDevice_ = std::move(name); }

    // Replaces the active scene by a fully built one: subsystems' SceneUnloading, destruction of the old
    // scene's objects, waking of the new scene's objects, subsystems' SceneLoaded. Between frames only.
    void ActivateScene(std::unique_ptr<Scene> scene);
    bool InSceneActivation() const noexcept { return activating_; }

    // Subsystems are not owned; each must outlive its membership. Startup runs on add, Shutdown on removal.
    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);
    void ForgetSubsystem(Subsystem& subsystem) noexcept;  // removal without Shutdown

    // One frame: BeginFrame, time, Start, fixed steps, Update, LateUpdate, end-of-frame destruction, Render,
    // EndFrame; then, between frames, any requested scene load.
    void RunFrame();
    // Runs frames until a quit request, or `frames` frames when frames >= 0. Returns the number run.
    std::int64_t Run(std::int64_t frames = -1);
    bool InFrame() const noexcept { return inFrame_; }

    void RequestQuit() noexcept { quitRequested_ = true; }
    bool QuitRequested() const noexcept { return quitRequested_; }

    // Application notifications: component callbacks first (in execution order), then the events.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyQuit();  // once; later calls do nothing
    bool HasFocus() const noexcept { return focused_; }
    bool IsPaused() const noexcept { return paused_; }
    Event<bool>& FocusChanged() noexcept { return focusChanged_; }
    Event<bool>& PauseChanged() noexcept { return pauseChanged_; }
    Event<>& Quitting() noexcept { return quitting_; }

    int TargetFrameRate() const noexcept { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) noexcept { targetFrameRate_ = fps; }

private:
    template <class F>
    void ForEachSubsystem(const char* hook, F&& f);
    void AdvanceTime();
    void BetweenFrames();
    void PaceFrame();

    EngineConfig config_;
    TimeState time_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::string graphicsDevice_;
    std::vector<Subsystem*> subsystems_;
    std::vector<Subsystem*> subsystemSnapshot_;
    std::int64_t lastFrameTicks_ = 0;
    std::int64_t nextFrameDeadline_ = 0;
    int targetFrameRate_ = -1;
    bool inFrame_ = false;
    bool activating_ = false;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool focused_ = true;
    bool paused_ = false;
    Event<bool> focusChanged_;
    Event<bool> pauseChanged_;
    Event<> quitting_;
};

}  // namespace engine
