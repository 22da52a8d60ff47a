#pragma once

// Registration of the entity-routine and destruction kit's edited classes.

namespace kel {

// Registers the edited classes of entity routines and destruction with the engine. Idempotent.
void RegisterMiscComponents();

}  // namespace kel
