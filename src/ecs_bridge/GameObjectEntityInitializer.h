#pragma once

// GameObjectEntityInitializer: a component called once after its object has been bound to an entity.

#include "ecs/Entity.h"
#include "engine/Component.h"

namespace kel {

class World;

// Placed beside a marker: called once after its object has been bound, when every component of the entity
// exists.
class GameObjectEntityInitializer : public engine::Component {
public:
    virtual void Initialize(World& world, Entity entity) = 0;
};

}  // namespace kel
