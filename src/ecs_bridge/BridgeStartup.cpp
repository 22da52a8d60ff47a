/*
 * Ties the bridge to the engine through static state: one function gives the scene component types
 * their names and editable fields, the other sets up the marker list, the pool reset hook and the
 * log sink.
 */
#include "ecs_bridge/BridgeStartup.h"

#include <string_view>

#include "ecs/ComponentIdManager.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/PoolManager.h"
#include "ecs_bridge/TagSerialized.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace kel {

void RegisterBridgeComponents() {
    engine::RegisterComponent<GameObjectEntity>("GameObjectEntity")
        .Field("spawnOnAwake", &GameObjectEntity::spawnOnAwake);
    engine::RegisterComponent<PoolManager>("PoolManager");
    RegisterSerialized<TagSerialized>("TagSerialized").Field("tagName", &TagSerialized::tagName);
}

void BridgeStartup() {
    // The list is static, so handles registered before this call are dropped and stay unbound
    // unless they register again.
    GameObjectEntity::ClearSpawnedEntities();
    GameObjectEntityComp::Init();
    // The core knows no engine; its registry line reaches the application's log through the sink.
    ComponentIdManager::logSink = [](std::string_view line) { engine::Log::Info("{}", line); };
}

}  // namespace kel
