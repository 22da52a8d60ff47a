#pragma once

// Quit signals: SIGINT and SIGTERM turned into the engine's normal quit.

namespace engine {
class Engine;
}

namespace game {

// SIGINT and SIGTERM only set a flag; a subsystem reads it at the start of each frame and asks the engine to
// quit, so a signal ends the run through the normal quit path (the game save is written). A second signal
// while quitting ends the process the default way.
//
// The handlers alone, first thing at start-up: a signal before any engine exists is kept for the first
// frame instead of killing the process. Does nothing once a signal came.
void InstallQuitSignalHandlers();
// The handlers (when not yet installed) and the engine's watcher.
void WatchQuitSignals(engine::Engine& engine);

bool QuitSignalReceived() noexcept;
void ClearQuitSignal() noexcept;  // tests

}  // namespace game
