#pragma once

// The save store's start-up hook and the registration of its components.

namespace engine {
class Engine;
}

namespace kel {

struct SaveEnvironment;

// The save store's start-up hook, run before the first scene loads: points the store at the engine's data
// folder, version, development mode and log, empties the cache and creates the auto-save object.
class SaveStartup {
public:
    static void Run(engine::Engine& engine);
    // The running application's data folder, version and development mode, and the engine log.
    static SaveEnvironment EnvironmentOfApplication();
};

// Registers the save store's component types (idempotent).
void RegisterSaveComponents();

}  // namespace kel
