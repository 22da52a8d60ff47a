#include "ecs/EntityCommandBuffer.h"

#include <algorithm>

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
    // Records are read by index: a hook may append to these lists while they are walked.
    do {
        const int destroyEnd = destroyedEntities.numberOfItems;
        const int operationEnd = componentOperations.numberOfItems;

        for (int i = destroyStart; i < destroyEnd; ++i)
            w.DestroyEntity(destroyedEntities.items[std::size_t(i)]);

        // After an earlier round's moves every pending set equals its archetype's; dropping them leaves
        // pending sets to the entities that this round changes through them.
        if (w.PendingBitsCount() != 0) w.SettleBits();
        // With no hook to call, nothing can watch a move happen, so an entity with one record in the round
        // may skip the pending set (its final bits are its archetype's plus or less the one id) and move
        // with the run of records that make the same move. Entities with several records keep the general
        // steps, which take each one straight to its final set.
        const RoundKind kind = MarkRecordedSlots(operationStart, operationEnd);
        valueStepsLeft_ = kind == RoundKind::General;

        if (kind != RoundKind::AllBatched)
            for (int i = operationStart; i < operationEnd; ++i) {
                ComponentOperation& op = componentOperations.items[std::size_t(i)];
                if (kind == RoundKind::Mixed && OnlyRecordOfItsSlot(op.entityId)) continue;
                const IOperationPool& pool = *op.operationPool;
                op.generalSteps = true;
                valueStepsLeft_ = valueStepsLeft_ || pool.adds;
                // A hook cannot run here, so the reference into the list stays valid.
                op.newComponent = UpdateBitSet(w, op.entityId, pool.componentId, pool.adds);
            }

        // One move step per record, in record order; the record's type is the likely one-id step.
        for (int i = operationStart; i < operationEnd;) {
            const ComponentOperation op = componentOperations.items[std::size_t(i)];
            if (!op.generalSteps) {
                i += MoveRun(i, operationEnd);
                continue;
            }
            ++i;
            if (!w.IsEntityAlive(op.entityId)) continue;
            w.MoveToArchetypeOfBits(op.entityId, op.operationPool->componentId);
            KEL_ASSERT(SlotMatchesArchetype(w, op.entityId));
        }

        // The batched additions have stored their values with their moves.
        if (valueStepsLeft_)
            for (int i = operationStart; i < operationEnd; ++i) {
                const ComponentOperation op = componentOperations.items[std::size_t(i)];
                if (op.generalSteps && op.operationPool->adds)
                    op.operationPool->Execute(w, op.entityId, op.dataIdx, op.newComponent);
            }

        destroyStart = destroyEnd;
        operationStart = operationEnd;
    } while (destroyStart != destroyedEntities.numberOfItems ||
             operationStart != componentOperations.numberOfItems);

    componentOperations.numberOfItems = 0;
    destroyedEntities.numberOfItems = 0;
    for (auto* pool : usedOperationPools) pool->Reset();
    w.SettleBits();
    finish.completed = true;
}

void EntityCommandBuffer::ClearAfterPlayback() {
    // After an error part-way, drop what is left rather than replay it at the next unlock.
    componentOperations.numberOfItems = 0;
    destroyedEntities.numberOfItems = 0;
    for (auto& pool : addOperationPoolMap)
        if (pool) pool->Reset();
    for (auto& pool : removeOperationPoolMap)
        if (pool) pool->Reset();
    world->SettleBits();
}

EntityCommandBuffer::RoundKind EntityCommandBuffer::MarkRecordedSlots(int begin, int end) {
    if (++round_ >= 0x7fffffffu) [[unlikely]] {
        std::fill(slotMarks_.begin(), slotMarks_.end(), 0u);
        round_ = 1;
    }
    const int slots = world->entityDataList.Count();
    // Grows with the slot list only, so a steady frame allocates nothing.
    if (slotMarks_.size() < std::size_t(slots)) [[unlikely]]
        slotMarks_.resize(std::size_t(slots), 0u);
    const std::uint32_t once = round_ * 2;
    bool hooks = false;
    std::uint32_t repeated = 0;
    for (int i = begin; i < end; ++i) {
        const ComponentOperation& op = componentOperations.items[std::size_t(i)];
        IOperationPool& pool = *op.operationPool;
        if (pool.hookCheckRound != round_) [[unlikely]] {
            // Once per pool and round: its hook, and its place among the pools to reset.
            pool.hookCheckRound = round_;
            hooks = hooks || pool.hasHook();
            if (!pool.inUsedOperationPools) {
                pool.inUsedOperationPools = true;
                usedOperationPools.push_back(&pool);
            }
        }
        // An id past the slot list is dead; its record is dropped by the move step.
        if (std::size_t(op.entityId.idx) >= std::size_t(slots)) continue;
        std::uint32_t& mark = slotMarks_[std::size_t(op.entityId.idx)];
        const std::uint32_t again = (mark >> 1) == round_;
        repeated |= again;
        mark = once + again;
    }
    // Bits still ahead of an archetype here would not be seen by the batched steps.
    if (hooks || world->PendingBitsCount() != 0) return RoundKind::General;
    return repeated ? RoundKind::Mixed : RoundKind::AllBatched;
}

int EntityCommandBuffer::MoveRun(int first, int end) {
    World& w = *world;
    ComponentOperation& op = componentOperations.items[std::size_t(first)];
    if (!w.IsEntityAlive(op.entityId)) return 1;
    IOperationPool& pool = *op.operationPool;
    const int id = pool.componentId;
    Archetype* from = w.entityDataList.items.items[std::size_t(op.entityId.idx)].archetype;
    const bool has = from && from->componentBitSet.IsBitSet(id);
    if (from && has == pool.adds) {
        // No move: an addition to a holder overwrites in the value phase (not as new); removing a type the
        // entity lacks does nothing.
        if (pool.adds) {
            op.generalSteps = true;
            op.newComponent = false;
            valueStepsLeft_ = true;
        }
        return 1;
    }
    const ComponentOperation* records = &op;
    if (pool.adds) {
        if (const AddEdge* edge = w.AddEdgeOf(from, id))
            return w.MoveRunAlongAddEdge(*edge, from, records, end - first);
    } else if (from) {
        if (const RemoveEdge* edge = Archetype::Edge(from->removePlans, id))
            return w.MoveRunAlongRemoveEdge(*edge, *from, records, end - first);
    }
    // No known step, or a removal from an entity without archetype (which still moves it to the empty
    // set's archetype): the general steps, here rather than in the bit-set phase (nothing can tell).
    op.generalSteps = true;
    valueStepsLeft_ = valueStepsLeft_ || pool.adds;
    op.newComponent = UpdateBitSet(w, op.entityId, id, pool.adds);
    w.MoveToArchetypeOfBits(op.entityId, id);
    KEL_ASSERT(SlotMatchesArchetype(w, op.entityId));
    return 1;
}

}  // namespace kel
