/*
 * Keeps a table from world address to serial number. Track adds the entry and injects a token into
 * the world, and the token's destructor erases the entry when the world drops its injections.
 */
#include "ecs_bridge/WorldLifetime.h"

#include <memory>
#include <unordered_map>

#include "ecs/World.h"

namespace kel {

namespace {

std::unordered_map<const World*, std::uint64_t>& LiveWorlds() {
    static std::unordered_map<const World*, std::uint64_t> worlds;
    return worlds;
}
std::uint64_t lastSerial = 0;

// Injected into the world; the world drops its injections when it is destroyed.
class WorldLifetimeToken {
public:
    explicit WorldLifetimeToken(const World* world) : world_(world) {}
    WorldLifetimeToken(const WorldLifetimeToken&) = delete;
    WorldLifetimeToken& operator=(const WorldLifetimeToken&) = delete;
    ~WorldLifetimeToken() { LiveWorlds().erase(world_); }

private:
    const World* world_;
};

}  // namespace

std::uint64_t WorldLifetime::Track(World& world) {
    auto& worlds = LiveWorlds();
    if (auto it = worlds.find(&world); it != worlds.end()) return it->second;
    // Counting starts at 1, so serial 0 never matches a tracked world.
    const std::uint64_t serial = ++lastSerial;
    worlds.emplace(&world, serial);
    world.Inject(std::make_shared<WorldLifetimeToken>(&world));
    return serial;
}

bool WorldLifetime::IsLive(const World* world, std::uint64_t serial) {
    if (world == nullptr) return false;
    const auto& worlds = LiveWorlds();
    auto it = worlds.find(world);
    // The address alone is not enough: if a world with serial 3 dies and its address is reused
    // under serial 4, a holder of 3 gets false.
    return it != worlds.end() && it->second == serial;
}

}  // namespace kel
