#pragma once

namespace kel {

// Registers the edited classes of entity routines and destruction with the engine. Idempotent.
void RegisterMiscComponents();

}  // namespace kel
