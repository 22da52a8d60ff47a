#pragma once

// Registration of the tutorial kit's and the game tutorials' scene types.

namespace game {

// Registers the tutorial kit's and the game tutorials' scene types. Idempotent.
void RegisterTutorialSceneTypes();

}  // namespace game
