#pragma once

#include <span>
#include <vector>

#include "ecs/Entity.h"
#include "engine/Ref.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace kel {

class GameObjectEntity;

// The entity's transform (its TransformComp), nullptr once the scene object is gone. Throws the core's
// missing-component error when the entity has no TransformComp.
engine::Transform* GetTransform(const Entity& entity);
// The entity's scene object (through its GameObjectEntityComp), nullptr once the marker is gone.
engine::GameObject* GetGameObject(const Entity& entity);

// The entity of the first marker on the component's object or its ancestors; Entity::Null when there is
// none. Serves 3D and 2D colliders alike (any component of the object).
Entity KelGetEntity(const engine::Component& collider);

// Each marker's entity, in order (an empty handle gives the empty entity).
std::vector<Entity> KelToEntityArray(std::span<const engine::Ref<GameObjectEntity>> gameObjectEntities);

}  // namespace kel
