#pragma once

namespace engine {
class Engine;
}

namespace game {

// SIGINT and SIGTERM only set a flag; a subsystem reads it at the start of each frame and asks the engine to
// quit, so a signal ends the run through the normal quit path (the game save is written). A second signal
// while quitting ends the process the default way.
void WatchQuitSignals(engine::Engine& engine);

bool QuitSignalReceived() noexcept;
void ClearQuitSignal() noexcept;  // tests

}  // namespace game
