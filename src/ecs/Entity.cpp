/*
 * Holds the Entity members that need the full World type.
 */
#include "ecs/Entity.h"

#include "ecs/World.h"

namespace kel {

bool Entity::IsAlive() const {
    return world != nullptr && world->IsEntityAlive(id);
}

void Entity::Destroy() const {
    if (world) world->DestroyEntity(id);
}

std::string Entity::ToString() const {
    if (world) return "Entity " + std::to_string(id.idx) + "," + std::to_string(id.generationId);
    // A default handle has id 0,0 rather than -1,-1, so it prints as Undefined.
    return IsNull() ? "Entity.Null" : "Entity - Undefined";
}

}  // namespace kel
