#pragma once

namespace game {

// The game's cheat tables: the level-end triggers (C, F), the entity binding (L) and the level state's
// fields. Idempotent.
void RegisterGameCheats();

}  // namespace game
