#pragma once

#include <memory>
#include <vector>

#include "ecs/ComponentInfo.h"
#include "ecs/ECSDynamicArray.h"
#include "ecs/EntityId.h"
#include "ecs/OperationPools.h"

namespace kel {

class World;

// Records additions, removals and destructions made while iterations run, and plays them back when the
// outermost iteration ends: destructions, bit sets, one move per changed entity, then the values.
class EntityCommandBuffer {
public:
    std::vector<std::unique_ptr<IOperationPool>> addOperationPoolMap;     // by component id
    std::vector<std::unique_ptr<IOperationPool>> removeOperationPoolMap;  // by component id
    ECSDynamicArray<EntityId> destroyedEntities{32};
    ECSDynamicArray<EntityId> changedEntities{32};
    ECSDynamicArray<ComponentOperation> componentOperations{1024};
    World* world;
    std::vector<IOperationPool*> usedOperationPools;  // every pool that ever took part in a playback

    explicit EntityCommandBuffer(World& world);

    template <class T>
    AddOperationPool<T>& GetAddOperationPool() {
        auto& place = addOperationPoolMap[static_cast<std::size_t>(ComponentInfo<T>::Id())];
        if (!place) [[unlikely]]
            MakePool<AddOperationPool<T>, T>(place);
        return static_cast<AddOperationPool<T>&>(*place);
    }
    template <class T>
    RemoveOperationPool<T>& GetRemoveOperationPool() {
        auto& place = removeOperationPoolMap[static_cast<std::size_t>(ComponentInfo<T>::Id())];
        if (!place) [[unlikely]]
            MakePool<RemoveOperationPool<T>, T>(place);
        return static_cast<RemoveOperationPool<T>&>(*place);
    }

    template <class T>
    void AddComponent(EntityId entity, const T& component) {
        auto& pool = GetAddOperationPool<T>();
        const int dataIdx = pool.Add(AddComponentOperation<T>{component});
        componentOperations.Add() = ComponentOperation{&pool, dataIdx, entity};
    }
    template <class T>
    void RemoveComponent(EntityId entity) {
        auto& pool = GetRemoveOperationPool<T>();
        const int dataIdx = pool.Add(RemoveComponentOperation<T>{});
        componentOperations.Add() = ComponentOperation{&pool, dataIdx, entity};
    }
    void DestroyEntity(EntityId entity) { destroyedEntities.Add() = entity; }

    void ExecuteOperations();
    // With nothing recorded a playback would only reset pools that are already empty.
    bool HasRecords() const {
        return componentOperations.numberOfItems != 0 || destroyedEntities.numberOfItems != 0;
    }
    bool IsPlayingBack() const { return playingBack_; }

private:
    // A type's first record: its pool, made once.
    template <class Pool, class T>
    [[gnu::noinline]] static void MakePool(std::unique_ptr<IOperationPool>& place) {
        place = std::make_unique<Pool>();
        place->componentId = ComponentInfo<T>::Id();
    }
    void ClearAfterPlayback();
    bool playingBack_ = false;
};

}  // namespace kel
