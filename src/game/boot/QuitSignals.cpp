/*
 * Turns SIGINT and SIGTERM into a quit request made from the engine's frame loop. The handler only
 * stores the signal number in gQuitSignal; gWatcher, once added to an engine, reads that flag in
 * BeginFrame and calls RequestQuit. The flag belongs to the whole process and stays set until
 * ClearQuitSignal, so a signal that comes before the watcher is added is still seen later.
 */
#include "game/boot/QuitSignals.h"

#include <csignal>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Subsystem.h"

namespace game {
namespace {

// sig_atomic_t is a type a handler may write while normal code reads it; 0 stands for no signal.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    gQuitSignal = signal;
}

class QuitSignalWatcher final : public engine::Subsystem {
public:
    const char* Name() const override { return "quit-signals"; }
    int Order() const override { return -10000; }
    void Startup(engine::Engine& engine) override { engine_ = &engine; }
    void Shutdown(engine::Engine&) override { engine_ = nullptr; }
    void BeginFrame() override {
        // The flag stays set after the request, so QuitRequested is what keeps later frames from
        // logging and asking again.
        if (gQuitSignal == 0 || !engine_ || engine_->QuitRequested()) return;
        engine::Log::Info("[QuitSignals] signal {}: quitting", static_cast<int>(gQuitSignal));
        engine_->RequestQuit();
    }
    bool Watching(const engine::Engine& engine) const { return engine_ == &engine; }

private:
    engine::Engine* engine_ = nullptr;
};

QuitSignalWatcher gWatcher;

void Install(int signal) {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallQuitSignalHandlers() {
    // After a signal the handlers are left reset (SA_RESETHAND), so that a second one ends the process.
    if (gQuitSignal != 0) return;
    Install(SIGINT);
    Install(SIGTERM);
}

void WatchQuitSignals(engine::Engine& engine) {
    InstallQuitSignalHandlers();
    if (!gWatcher.Watching(engine)) engine.AddSubsystem(gWatcher);
}

bool QuitSignalReceived() noexcept {
    return gQuitSignal != 0;
}
void ClearQuitSignal() noexcept {
    gQuitSignal = 0;
}

}  // namespace game
