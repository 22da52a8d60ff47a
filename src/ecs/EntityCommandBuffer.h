#pragma once

#include <cstdint>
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
    // How a playback round goes: every record through the general steps (a hook may run, so every step
    // must happen when the phases say); or the records of entities with one record in the round batched
    // (all of them, or mixed with entities that have several).
    enum class RoundKind { General, Mixed, AllBatched };
    // Marks the slots of the round's records (once or more), lists the round's pools among the used ones
    // and answers how the round goes.
    RoundKind MarkRecordedSlots(int begin, int end);
    bool OnlyRecordOfItsSlot(EntityId id) const {
        return std::size_t(id.idx) < slotMarks_.size() && slotMarks_[std::size_t(id.idx)] == round_ * 2;
    }
    // The move step of batched record first and of the records after it that make the same move; answers
    // how many records it took.
    int MoveRun(int first, int end);

    bool playingBack_ = false;
    bool valueStepsLeft_ = false;  // a record of the round has a value step in the value phase
    // By slot: 2 * round when the round has one record of the slot, 2 * round + 1 when more.
    std::vector<std::uint32_t> slotMarks_;
    std::uint32_t round_ = 0;
};

}  // namespace kel
