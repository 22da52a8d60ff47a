/*
 * Keeps one shared pool per template instance id on a scene component, which Instance() finds
 * through a file-level handle and recreates when needed.
 */
#include "ecs_bridge/PoolManager.h"

#include "ecs_bridge/GameObjectEntityPool.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace kel {

namespace {
engine::Ref<PoolManager> instance;
}

PoolManager& PoolManager::Instance() {
    PoolManager* current = instance.Get();
    if (current == nullptr || current->IsDestroyRequested() ||
        current->GetGameObject().IsDestroyRequested()) {
        engine::GameObject& go = engine::GameObject::Create("PoolManager");
        current = &go.AddComponent<PoolManager>();
        instance = *current;
    }
    return *current;
}

std::shared_ptr<GameObjectEntityPool> PoolManager::GetPool(const engine::GameObject& templateObject) {
    // For an unknown id operator[] inserts a null pointer, which the next line fills, so later
    // calls share that pool.
    auto& pool = poolMap[templateObject.GetInstanceID()];
    if (!pool) pool = std::make_shared<GameObjectEntityPool>(templateObject);
    return pool;
}

}  // namespace kel
