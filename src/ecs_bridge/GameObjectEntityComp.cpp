#include "ecs_bridge/GameObjectEntityComp.h"

#include "ecs/ComponentPool.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityPool.h"
#include "engine/GameObject.h"

namespace kel {

void GameObjectEntityComp::Init() {
    ComponentPool<GameObjectEntityComp>::Reset = &GameObjectEntityComp::Reset;
}

void GameObjectEntityComp::Reset(GameObjectEntityComp& comp) {
    GameObjectEntity* goe = comp.gameObjectEntity.Get();
    comp.gameObjectEntity.Reset();
    if (goe == nullptr) return;
    engine::GameObject& go = goe->GetGameObject();
    // An object already on its way out (its scene is unloading) is not parked: the pool would hand out
    // an object that is about to be freed.
    std::shared_ptr<GameObjectEntityPool> pool = goe->pool.lock();
    if (pool && !go.IsDestroyRequested() && !goe->IsDestroyRequested()) {
        goe->entity = Entity::Null;
        pool->ReleaseView(*goe);
    } else if (!go.IsDestroyRequested()) {
        engine::Destroy(go);
    }
}

}  // namespace kel
