#pragma once

// Registration of the engine's own component types.

namespace engine {

// Registers the component types of pawpath_engine itself (Transform). Idempotent; the Engine calls it.
void RegisterBuiltinComponents();

}  // namespace engine
