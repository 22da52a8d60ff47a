#pragma once

// The game's start-up: registration of every scene component type and the start of the services.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct StartupOptions {
    std::optional<int32_t> level;                // open this level instead of the stored one
    static constexpr const char* kBootScene = "scenes/Boot.json";
    std::string bootScene = kBootScene;  // content path; another scene opens after the services are started
};

// Registers every scene component type of the modules in this build (idempotent).
void RegisterGameComponents();

// The services as the boot scene starts them: their types registered and the provider built, once per run
// (it survives scene loads). Every way of opening a level starts them first, so analytics reach their
// handlers whichever way the game was started.
void StartServices();

// The start-up hooks in their fixed order, then the boot scene (loaded at once; throws engine::LoadError):
// the core's reset, the bridge's (markers and storage hook), the save store, the component types, the finger
// manager after the first scene load, the quit signals, the build budget of background loads. Call after the
// engine and its subsystems are set up, outside a frame.
void Startup(engine::Engine& engine, const StartupOptions& options = {});

}  // namespace game
