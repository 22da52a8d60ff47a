#pragma once

// The game's cheat tables and the cheat-key poll.

namespace engine {
class Input;
}

namespace game {

// The game's cheat tables: the level-end triggers (C, F), the entity binding (L) and the level state's
// fields. Idempotent.
void RegisterGameCheats();

// Hands the letter keys pressed this frame to the cheat manager (which ignores them outside development
// mode).
void PollCheatKeys(const engine::Input& input);

}  // namespace game
