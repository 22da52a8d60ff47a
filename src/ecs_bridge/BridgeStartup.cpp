#include "ecs_bridge/BridgeStartup.h"

#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/PoolManager.h"
#include "ecs_bridge/TagSerialized.h"
#include "engine/ComponentRegistry.h"

namespace kel {

void RegisterBridgeComponents() {
    engine::RegisterComponent<GameObjectEntity>("GameObjectEntity")
        .Field("spawnOnAwake", &GameObjectEntity::spawnOnAwake);
    engine::RegisterComponent<PoolManager>("PoolManager");
    RegisterSerialized<TagSerialized>("TagSerialized").Field("tagName", &TagSerialized::tagName);
}

void BridgeStartup() {
    GameObjectEntity::ClearSpawnedEntities();
    GameObjectEntityComp::Init();
}

}  // namespace kel
