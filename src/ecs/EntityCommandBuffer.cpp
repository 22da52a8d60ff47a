#include "ecs/EntityCommandBuffer.h"

#include "ecs/ComponentIdManager.h"
#include "ecs/EcsAssert.h"
#include "ecs/World.h"

namespace kel {

namespace {

// The bit-set step of one record: an addition sets its type's bit on a living entity that lacks it and
// answers true (the value goes in as new); a removal clears the bit.
bool UpdateBitSet(World& world, EntityId entityId, int componentId, bool adds) {
    if (!world.IsEntityAlive(entityId)) return false;
    // Only a changed bit needs a set of its own, ahead of the archetype until the move phase.
    BitSet* bits = world.PendingBits(entityId.idx);
    if ((bits ? *bits : world.ArchetypeBits(entityId.idx)).IsBitSet(componentId) == adds) return false;
    if (!bits) bits = &world.NewBitsAhead(entityId.idx);
    if (!adds) {
        bits->ClearBit(componentId);
        return false;
    }
    bits->SetBit(componentId);
    return true;
}

// After its move a living entity sits in the archetype of exactly its bits.
[[maybe_unused]] bool SlotMatchesArchetype(World& world, EntityId entityId) {
    if (!world.IsEntityAlive(entityId)) return true;  // a hook destroyed it
    const EntityData& slot = world.entityDataList.items.items[std::size_t(entityId.idx)];
    return slot.archetype != nullptr && slot.archetype->componentBitSet.IsSame(world.BitsOf(entityId.idx));
}

}  // namespace

EntityCommandBuffer::EntityCommandBuffer(World& owner) : world(&owner) {
    const auto places = static_cast<std::size_t>(ComponentIdManager::NumberOfComponents());
    addOperationPoolMap.resize(places);
    removeOperationPoolMap.resize(places);
    // Every pool can join at most once; reserving keeps playback free of allocation.
    usedOperationPools.reserve(places * 2);
}

void EntityCommandBuffer::ExecuteOperations() {
    // A hook that runs an iteration during playback ends it with the lock back at 0; its records are taken
    // up by the next round of the running playback instead of a second playback over the same lists.
    if (playingBack_) return;
    playingBack_ = true;
    struct Finish {
        EntityCommandBuffer& buffer;
        bool completed = false;
        ~Finish() {
            if (!completed) buffer.ClearAfterPlayback();
            buffer.playingBack_ = false;
        }
    } finish{*this};

    World& w = *world;
    int destroyStart = 0;
    int operationStart = 0;
    // Records are read by index and copied out: a hook may append to these lists while they are walked.
    do {
        const int destroyEnd = destroyedEntities.numberOfItems;
        const int operationEnd = componentOperations.numberOfItems;

        for (int i = destroyStart; i < destroyEnd; ++i)
            w.DestroyEntity(destroyedEntities.items[std::size_t(i)]);

        changedEntities.numberOfItems = 0;
        for (int i = operationStart; i < operationEnd; ++i) {
            ComponentOperation& op = componentOperations.items[std::size_t(i)];
            const IOperationPool& pool = *op.operationPool;
            const EntityId id = op.entityId;
            // A hook cannot run here, so the reference into the list stays valid.
            op.newComponent = UpdateBitSet(w, id, pool.componentId, pool.adds);
            changedEntities.Add() = id;
        }

        // Entry i was recorded by operation operationStart + i, whose type is the likely one-id step.
        for (int i = 0; i < changedEntities.numberOfItems; ++i) {
            const EntityId id = changedEntities.items[std::size_t(i)];
            if (!w.IsEntityAlive(id)) continue;
            const int step =
                componentOperations.items[std::size_t(operationStart + i)].operationPool->componentId;
            w.MoveToArchetypeOfBits(id, step);
            KEL_ASSERT(SlotMatchesArchetype(w, id));
        }

        for (int i = operationStart; i < operationEnd; ++i) {
            const ComponentOperation op = componentOperations.items[std::size_t(i)];
            if (op.operationPool->adds)
                op.operationPool->Execute(w, op.entityId, op.dataIdx, op.newComponent);
            if (!op.operationPool->inUsedOperationPools) {
                op.operationPool->inUsedOperationPools = true;
                usedOperationPools.push_back(op.operationPool);
            }
        }

        destroyStart = destroyEnd;
        operationStart = operationEnd;
    } while (destroyStart != destroyedEntities.numberOfItems ||
             operationStart != componentOperations.numberOfItems);

    componentOperations.numberOfItems = 0;
    changedEntities.numberOfItems = 0;
    destroyedEntities.numberOfItems = 0;
    for (auto* pool : usedOperationPools) pool->Reset();
    w.SettleBits();
    finish.completed = true;
}

void EntityCommandBuffer::ClearAfterPlayback() {
    // After an error part-way, drop what is left rather than replay it at the next unlock.
    componentOperations.numberOfItems = 0;
    changedEntities.numberOfItems = 0;
    destroyedEntities.numberOfItems = 0;
    for (auto& pool : addOperationPoolMap)
        if (pool) pool->Reset();
    for (auto& pool : removeOperationPoolMap)
        if (pool) pool->Reset();
    world->SettleBits();
}

}  // namespace kel
