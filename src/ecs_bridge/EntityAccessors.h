#pragma once

// Entity accessors: the transform and scene object of an entity, the entity of an object, entity arrays.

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

struct EntityTransformExtensions {
    // The entity's transform (its TransformComp), nullptr once the scene object is gone. Throws the
    // core's missing-component error when the entity has no TransformComp.
    static engine::Transform* GetTransform(const Entity& entity);
};

struct GameObjectEntityExtensions {
    // The entity's scene object (through its GameObjectEntityComp), nullptr once the marker is gone.
    static engine::GameObject* GetGameObject(const Entity& entity);
};

struct HelperExtensions {
    // The entity of the first marker on the component's object or its ancestors; Entity::Null when there
    // is none. Serves 3D and 2D colliders alike (any component of the object).
    static Entity KelGetEntity(const engine::Component& collider);
    // Each marker's entity, in order (an empty handle gives the empty entity).
    static std::vector<Entity> KelToEntityArray(
        std::span<const engine::Ref<GameObjectEntity>> gameObjectEntities);
};

// The same, called the way extension methods read.
inline engine::Transform* GetTransform(const Entity& entity) {
    return EntityTransformExtensions::GetTransform(entity);
}
inline engine::GameObject* GetGameObject(const Entity& entity) {
    return GameObjectEntityExtensions::GetGameObject(entity);
}
inline Entity KelGetEntity(const engine::Component& collider) {
    return HelperExtensions::KelGetEntity(collider);
}
inline std::vector<Entity> KelToEntityArray(
    std::span<const engine::Ref<GameObjectEntity>> gameObjectEntities) {
    return HelperExtensions::KelToEntityArray(gameObjectEntities);
}

}  // namespace kel
