#pragma once

// WorldLifetime: tells whether a remembered world still exists.

#include <cstdint>

#include "ecs/Entity.h"

namespace kel {

class World;

// Tells whether a world that a scene object or a widget callback remembers still exists. Entities carry a
// raw world pointer; objects outlive worlds (a level's world goes before its scene's objects), and a new
// world may reuse the old address. Each tracked world gets a serial that dies with it.
class WorldLifetime {
public:
    // The world's serial, tracking it from the first call on (allocates once per world).
    static std::uint64_t Track(World& world);
    static bool IsLive(const World* world, std::uint64_t serial);
    // The entity is alive in a world that still exists under the serial.
    static bool IsAlive(const Entity& entity, std::uint64_t serial) {
        return entity.world != nullptr && IsLive(entity.world, serial) && entity.IsAlive();
    }
};

}  // namespace kel
