/*
 * Owns the lifecycle, assets, scene manager and preferences, and drives them and the registered
 * subsystems frame by frame. RunFrame advances the clock, runs starts, fixed steps, updates and
 * rendering in a set order, and then handles pending scene changes and pacing once the frame is
 * closed. Subsystems are kept sorted by Order, and their hooks go through ForEachSubsystem, which
 * logs exceptions so that one failing subsystem does not stop the others. Only one engine can
 * exist at a time, reachable through Instance.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/Application.h"
#include "engine/AssetStore.h"
#include "engine/BuiltinComponents.h"
#include "engine/FramePacing.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/Subsystem.h"

#ifndef PAWPATH_DEFAULT_CONTENT_DIR
#define PAWPATH_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef PAWPATH_VERSION
#define PAWPATH_VERSION "0.0.0"
#endif

namespace engine {
namespace {

Engine* gCurrent = nullptr;

std::int64_t NowTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (gCurrent != nullptr)
        throw std::logic_error("Engine::Engine: expected no other engine, got one running already");
    // The content folder comes from the config, then from the environment variable, then from the
    // built-in default. A variable that is set but empty counts as not set.
    if (config_.contentRoot.empty()) {
        const char* env = std::getenv("PAWPATH_CONTENT_DIR");
        config_.contentRoot =
            env && *env ? std::filesystem::path(env) : std::filesystem::path(PAWPATH_DEFAULT_CONTENT_DIR);
    }
    if (config_.version.empty()) config_.version = PAWPATH_VERSION;
    if (config_.dataDir.empty())
        config_.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), "pawpath");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(config_.fixedFrameTime > 0.0f))
        throw std::invalid_argument("Engine::Engine: expected a fixedFrameTime greater than 0, got " +
                                    std::to_string(config_.fixedFrameTime));
    RegisterBuiltinComponents();
    if (config_.loadProjectSettings) {
        const auto project = config_.contentRoot / "project.json";
        std::error_code ec;
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing.
        if (std::filesystem::exists(project, ec)) ProjectSettings::Instance().Load(project);
    }
    time_.deterministic = config_.deterministic;
    time_.deterministicFrameTime = config_.fixedFrameTime;
    time_.startTicks = NowTicks();
    lastFrameTicks_ = time_.startTicks;
    // The lifecycle comes first because the asset store takes a reference to it; the destructor
    // releases the two in the opposite order.
    lifecycle_ = std::make_unique<Lifecycle>();
    assets_ = std::make_unique<AssetStore>(*lifecycle_, config_.contentRoot);
    scenes_ = std::make_unique<SceneManagerState>(*this);
    preferences_ = std::make_unique<PreferenceStore>(config_.dataDir);
    // Set last, so a constructor that throws leaves no current engine behind. Until this point
    // Instance throws, even for code called from this constructor.
    gCurrent = this;
}

Engine::~Engine() {
    scenes_.reset();
    // Runs while the subsystems are still up, so components that shut down here can still reach
    // them.
    lifecycle_->ShutdownAll();
    // Walks a copy, since a Shutdown may change subsystems_. The reverse order shuts down
    // subsystems with a higher Order first.
    std::vector<Subsystem*> subs = subsystems_;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        try {
            (*it)->Shutdown(*this);
        } catch (const std::exception& e) {
            Log::Exception("[Engine] Shutdown of subsystem {}: {}", (*it)->Name(), e.what());
        }
    }
    assets_.reset();
    lifecycle_.reset();
    // Cleared at the end, so code run by the steps above can still call Instance.
    gCurrent = nullptr;
}

Engine& Engine::Instance() {
    if (gCurrent == nullptr) throw std::logic_error("Engine::Instance: expected a running engine, got none");
    return *gCurrent;
}

Engine* Engine::TryInstance() noexcept {
    return gCurrent;
}

void Engine::AddSubsystem(Subsystem& subsystem) {
    if (std::find(subsystems_.begin(), subsystems_.end(), &subsystem) != subsystems_.end()) return;
    // Equal orders keep the sequence in which they were added: with 0, 10 and 20 present, another
    // 10 goes between 10 and 20.
    auto it = std::upper_bound(subsystems_.begin(), subsystems_.end(), subsystem.Order(),
                               [](int order, const Subsystem* s) { return order < s->Order(); });
    subsystems_.insert(it, &subsystem);
    subsystem.Startup(*this);
}

Subsystem::~Subsystem() {
    // Only takes the subsystem off the list. Its derived part is already destroyed here, so the
    // derived Shutdown can no longer be called.
    if (Engine* e = Engine::TryInstance()) e->ForgetSubsystem(*this);
}

void Engine::ForgetSubsystem(Subsystem& subsystem) noexcept {
    auto it = std::find(subsystems_.begin(), subsystems_.end(), &subsystem);
    if (it != subsystems_.end()) subsystems_.erase(it);
}

void Engine::RemoveSubsystem(Subsystem& subsystem) {
    auto it = std::find(subsystems_.begin(), subsystems_.end(), &subsystem);
    if (it == subsystems_.end()) return;
    // Taken off the list first, so a Shutdown that calls RemoveSubsystem again returns at once.
    subsystems_.erase(it);
    subsystem.Shutdown(*this);
}

template <class F>
void Engine::ForEachSubsystem(const char* hook, F&& f) {
    if (subsystems_.empty()) return;
    // Hooks may add or remove subsystems, so the walk uses a snapshot. One added during the walk
    // gets its first call with the next hook.
    subsystemSnapshot_.assign(subsystems_.begin(), subsystems_.end());
    for (Subsystem* s : subsystemSnapshot_) {
        // Compares addresses only, before s is used, because a removed subsystem may already be
        // destroyed.
        if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end())
            continue;  // removed meanwhile
        try {
            f(*s);
        } catch (const std::exception& e) {
            Log::Exception("[Engine] {} of subsystem {}: {}", hook, s->Name(), e.what());
        } catch (...) {
            Log::Exception("[Engine] {} of subsystem {}: unknown exception", hook, s->Name());
        }
    }
}

void Engine::AdvanceTime() {
    const std::int64_t now = NowTicks();
    float unscaled;
    if (time_.deterministic) {
        unscaled = time_.deterministicFrameTime;
        time_.deterministicRealtime += unscaled;
    } else {
        // The first frame has no earlier one to measure from, so its delta is 0.
        unscaled = time_.frameCount == 0
                       ? 0.0f
                       : static_cast<float>(static_cast<double>(now - lastFrameTicks_) * 1e-9);
    }
    lastFrameTicks_ = now;
    // Limits the jump after a long stall, and with it the number of fixed steps the frame must
    // catch up on.
    unscaled = std::clamp(unscaled, 0.0f, Time::kMaximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    // Scaled time also feeds the fixed steps: at a timeScale of 0.5, a 0.02 s frame adds only 0.01
    // s to the accumulator, and at 0 it adds nothing.
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    const double fdt = time_.fixedDeltaTime;
    // Takes whole steps and keeps the rest for later frames: 0.05 s at a step of 0.02 gives 2
    // steps and leaves 0.01. The small tolerance accepts a step that falls just short through
    // rounding, which can leave a tiny negative rest, set to 0 below. fdt must be greater than 0
    // for the loop to end.
    while (time_.fixedAccumulator + 1e-7 >= fdt) {
        time_.fixedAccumulator -= fdt;
        ++steps;
    }
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;
    time_.fixedStepsThisFrame = steps;
}

void Engine::RunFrame() {
    if (inFrame_)
        throw std::logic_error(
            "Engine::RunFrame: expected a call between frames, got one from inside a frame");
    inFrame_ = true;
    ForEachSubsystem("BeginFrame", [](Subsystem& s) { s.BeginFrame(); });
    AdvanceTime();
    lifecycle_->RunStarts();
    const float frameDelta = time_.deltaTime;
    for (int i = 0; i < time_.fixedStepsThisFrame; ++i) {
        time_.inFixedStep = true;
        // Within a step deltaTime holds the fixed step length, so code that reads it works in both
        // FixedUpdate and Update. The frame's own value is put back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        lifecycle_->RunList(ListKind::FixedUpdate);
        const float dt = time_.fixedDeltaTime;
        ForEachSubsystem("FixedStep", [dt](Subsystem& s) { s.FixedStep(dt); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    lifecycle_->RunStarts();  // components woken during the fixed steps start before their first Update
    lifecycle_->RunList(ListKind::Update);
    ForEachSubsystem("AfterUpdate", [](Subsystem& s) { s.AfterUpdate(); });
    lifecycle_->RunList(ListKind::LateUpdate);
    ForEachSubsystem("AfterLateUpdate", [](Subsystem& s) { s.AfterLateUpdate(); });
    // Comes before Render, and again after the frame is closed, because Render and EndFrame hooks
    // may destroy more objects.
    lifecycle_->FlushDestroyed();
    ForEachSubsystem("Render", [](Subsystem& s) { s.Render(); });
    ForEachSubsystem("EndFrame", [](Subsystem& s) { s.EndFrame(); });
    // Must be cleared before BetweenFrames, since ActivateScene throws while a frame is open.
    inFrame_ = false;
    lifecycle_->FlushDestroyed();
    BetweenFrames();
    PaceFrame();
}

void Engine::PaceFrame() {
    // Deterministic and headless runs go as fast as they can, as does a target rate of 0 or less.
    if (time_.deterministic || targetFrameRate_ <= 0 || config_.headless) return;
    // Whole nanoseconds, rounded down: 60 frames per second gives 16,666,666.
    const std::int64_t period = 1'000'000'000LL / targetFrameRate_;
    const std::int64_t sleep = FrameSleep(nextFrameDeadline_, NowTicks(), period);
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
}

std::int64_t Engine::Run(std::int64_t frames) {
    std::int64_t n = 0;
    // A negative count runs until quit is requested. The request is checked between frames, so the
    // current frame is always finished.
    while (!quitRequested_ && (frames < 0 || n < frames)) {
        RunFrame();
        ++n;
    }
    return n;
}

void Engine::BetweenFrames() {
    if (scenes_->HasPending()) scenes_->BetweenFrames();
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (inFrame_)
        throw std::logic_error(
            "Engine::ActivateScene: expected a call between frames, got one from inside a frame");
    activating_ = true;
    // Used only until ReplaceActiveScene takes the new scene in; the active scene is then fetched
    // again for the SceneLoaded hooks.
    Scene& old = lifecycle_->ActiveScene();
    ForEachSubsystem("SceneUnloading", [&old](Subsystem& s) { s.SceneUnloading(old); });
    lifecycle_->ReplaceActiveScene(std::move(scene));
    Scene& now = lifecycle_->ActiveScene();
    ForEachSubsystem("SceneLoaded", [&now](Subsystem& s) { s.SceneLoaded(now); });
    activating_ = false;
}

namespace {
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception("[Engine] {} handler: {}", what, e.what());
    } catch (...) {
        Log::Exception("[Engine] {} handler: unknown exception", what);
    }
}
}  // namespace

void Engine::NotifyFocus(bool hasFocus) {
    // Stored before the broadcast, so callbacks that ask the engine see the new state. Components
    // are told first, then the event's handlers.
    focused_ = hasFocus;
    lifecycle_->Broadcast(ListKind::Focus, hasFocus);
    Guarded("focus", [&] { focusChanged_.Invoke(hasFocus); });
}

void Engine::NotifyPause(bool paused) {
    paused_ = paused;
    lifecycle_->Broadcast(ListKind::Pause, paused);
    Guarded("pause", [&] { pauseChanged_.Invoke(paused); });
}

void Engine::NotifyQuit() {
    if (quitNotified_) return;
    // Set before anything is called, so a quit callback that leads back here does not start a
    // second round.
    quitNotified_ = true;
    // The false only fills the parameter, as OnApplicationQuit takes no argument.
    lifecycle_->Broadcast(ListKind::Quit, false);
    Guarded("quit", [&] { quitting_.Invoke(); });
}

}  // namespace engine
