#pragma once

// GameObjectEntity: the marker that makes a scene object take part in the entity world.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ecs/Entity.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace kel {

class GameObjectEntityPool;

// Marks a scene object that takes part in the entity world. Markers register as their objects wake up
// (before any component of default order, hence the early execution order) and are bound to entities by
// GameObjectEntityCreation.
class GameObjectEntity : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1000;
    static constexpr std::size_t kSpawnedEntitiesCapacity = 1024;

    // Empty (no world, never alive) before the first binding; Entity::Null once unbound or parked.
    Entity entity;
    // The pool the object was taken from; empty for objects that are not pooled.
    std::weak_ptr<GameObjectEntityPool> pool;
    bool spawnOnAwake = true;

    // Registered markers not yet bound, in registration order. Handles, so that a marker destroyed before
    // its binding is passed over instead of dangling.
    static std::vector<engine::Ref<GameObjectEntity>>& SpawnedEntities();
    static void ClearSpawnedEntities();

    // Whether the marker registers on waking (not the component's enabled flag).
    bool Enabled() const { return spawnOnAwake; }

    void Awake() override;
    void OnDestroy() override;

    // Activates the object if needed and registers it for the next binding.
    void Spawn();
    // The registration of Awake, run by hand for pooled objects that do not wake again.
    void RegisterOnAwake();

    // Remembers the entity and the world it lives in.
    void SetEntity(Entity e);
    // The entity is alive in a world that still exists.
    bool IsEntityAlive() const;

    // Inspector note: "DEAD", the entity's tag name, or (outside a running scene) the edited tag name.
    std::string CH_Note() const;

private:
    std::uint64_t worldSerial_ = 0;
};

}  // namespace kel
