/*
 * Crosses between entities and scene objects in both directions. From an entity the way leads
 * through its bridge components, whose handles may have gone empty; from an object it leads
 * through the marker, whose stored entity is returned as it stands, without a check that it is
 * alive.
 */
#include "ecs_bridge/EntityAccessors.h"

#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"

namespace kel {

engine::Transform* EntityTransformExtensions::GetTransform(const Entity& entity) {
    return entity.GetComponent<TransformComp>().transform.Get();
}

engine::GameObject* GameObjectEntityExtensions::GetGameObject(const Entity& entity) {
    // Throws when the entity lacks the component; only a marker that is gone gives nullptr.
    GameObjectEntity* goe = entity.GetComponent<GameObjectEntityComp>().gameObjectEntity.Get();
    return goe ? &goe->GetGameObject() : nullptr;
}

Entity HelperExtensions::KelGetEntity(const engine::Component& collider) {
    // Inactive ancestors count: a marker is found on the hierarchy whatever its activity.
    if (const auto* goe = collider.GetGameObject().GetComponentInParent<GameObjectEntity>(true))
        return goe->entity;
    return Entity::Null;
}

std::vector<Entity> HelperExtensions::KelToEntityArray(
    std::span<const engine::Ref<GameObjectEntity>> gameObjectEntities) {
    // Sized up front, so result i belongs to handle i and an empty handle leaves its default
    // entity in place.
    std::vector<Entity> entities(gameObjectEntities.size());
    for (std::size_t i = 0; i < gameObjectEntities.size(); ++i)
        if (const GameObjectEntity* goe = gameObjectEntities[i].Get()) entities[i] = goe->entity;
    return entities;
}

}  // namespace kel
