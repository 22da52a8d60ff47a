#pragma once

// EndRun: the one way a run ends, with the game save written.

#include <string>

namespace engine {
class Engine;
}

namespace game {

// The one way a run ends, whatever ended it (the frame count, the bot's last level, a signal, the window's
// close): the engine's quit notification, at which the auto-save writes the game save, then whether that save
// reached the disk. Returns "" when it did (or nothing was saved), otherwise one line that names the folder
// the progress could not be written to. Later calls return "" and do nothing.
std::string EndRun(engine::Engine& engine);

}  // namespace game
