#include "ecs/World.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ecs/BitSetFactory.h"
#include "ecs/ComponentIdManager.h"
#include "ecs/Filter.h"
#include "ecs/FilterExtensions.h"

namespace kel {

namespace {

// A quarter of the capacity starts the free-index stack, which needs at least one place.
int CheckedEntityCapacity(int entityCapacity) {
    if (entityCapacity < 4)
        throw std::invalid_argument("World: entityCapacity must be at least 4, got " +
                                    std::to_string(entityCapacity));
    return entityCapacity;
}

std::uint64_t worldsMade = 0;

}  // namespace

World::World(int entityCapacity)
    : entityDataList(CheckedEntityCapacity(entityCapacity), entityCapacity / 4),
      entityCommandBuffer(*this),
      serial_(++worldsMade) {
    rootAddEdges_.resize(std::size_t(ComponentIdManager::NumberOfComponents()));  // as Archetype's edges
    emptyBits_ = BitSetFactory::CreateComponentBitSet();
    scratchBits_ = BitSetFactory::CreateComponentBitSet();
}

void World::SettleBits() {
    pendingBits_.DropUnless([&](int idx, const BitSet& bits) {
        const Archetype* archetype = entityDataList.items.items[std::size_t(idx)].archetype;
        return !bits.IsSame(archetype ? archetype->componentBitSet : emptyBits_);
    });
}

void World::DestroyEntity(EntityId entityId) {
    if (componentOperationLock > 0) {
        entityCommandBuffer.DestroyEntity(entityId);
        return;
    }
    // A dead id (a stale handle, or destroyed twice in one batch) is ignored: a slot is freed once only.
    if (!IsEntityAlive(entityId)) return;
    if (Archetype* archetype = entityDataList[entityId.idx].archetype) {
        const int row = entityDataList[entityId.idx].archetypeIdx;
        RemoveRow(*archetype, row, [&] {
            // Index loop and fresh lookups: a reset hook may act on the world.
            for (std::size_t k = 0; k < archetype->componentPools.size(); ++k)
                archetype->componentPools[k]->SwapAndRemove(row);
        });
    }
    // A freed slot's bits are all clear; a pending set left over is dropped at the next settling.
    if (BitSet* pending = pendingBits_.Find(entityId.idx)) pending->ClearAll();
    entityDataList.Free(entityId.idx);
}

void World::ChangeArchetype(EntityId entityId, Archetype& newArchetype) {
    // A caller that set the slot's bits ahead (the scene binding) moves it to their archetype now; in a
    // playback the sets are settled at its end.
    struct Settle {
        World& world;
        ~Settle() {
            if (!world.pendingBits_.Empty() && !world.entityCommandBuffer.IsPlayingBack()) world.SettleBits();
        }
    } settle{*this};
    EntityData& slot = entityDataList[entityId.idx];
    Archetype* old = slot.archetype;
    if (old == &newArchetype) return;
    const int oldRow = AppendRow(entityId, slot, newArchetype);
    // From here on the slot is looked up again: a reset hook may create entities and grow the slot list.

    const std::size_t newCount = newArchetype.componentIds.size();
    if (!old) {
        for (std::size_t i = 0; i < newCount; ++i) newArchetype.componentPools[i]->AddComponent();
        return;
    }
    // The target is complete before anything leaves the entity: one pass over the target's ascending ids
    // moves the kept types over and gives the new ones a row for the caller to write. Lost types leave
    // through SwapAndRemove only after that, in ascending order, so their reset hooks find the target
    // whole, with the entity's kept values in it.
    const std::size_t oldCount = old->componentIds.size();
    const auto& newIds = newArchetype.componentIds;
    const auto& oldIds = old->componentIds;
    const auto& newPools = newArchetype.componentPools;
    const auto& oldPools = old->componentPools;
    std::uint64_t waiting = 0;  // lost types met before the target was complete, by place below 64
    std::size_t j = 0;
    for (std::size_t i = 0; i < newCount; ++i) {
        const int id = newIds[i];
        for (; j < oldCount && oldIds[j] < id; ++j) waiting |= std::uint64_t{j < 64} << (j & 63);
        if (j < oldCount && oldIds[j] == id)
            newPools[i]->AddMovedComponent(*oldPools[j++], oldRow);
        else
            newPools[i]->AddComponent();
    }
    RemoveRow(*old, oldRow, [&] {
        if (waiting != 0 || j > 64) [[unlikely]] {
            for (; waiting != 0; waiting &= waiting - 1)
                oldPools[std::countr_zero(waiting)]->SwapAndRemove(oldRow);
            for (std::size_t k = 64; k < j; ++k)
                if (!newArchetype.componentBitSet.IsBitSet(oldIds[k])) oldPools[k]->SwapAndRemove(oldRow);
        }
        for (; j < oldCount; ++j) oldPools[j]->SwapAndRemove(oldRow);  // above every id of the target
    });
}

void World::MoveToArchetypeOfBits(EntityId entityId, int changedComponentId) {
    KEL_ASSERT(IsEntityAlive(entityId));  // the playback skips the others
    EntityData& slot = entityDataList.items.items[std::size_t(entityId.idx)];
    Archetype* from = slot.archetype;
    // Not held past a hook: only the bit-set phase and the scene binding add pending sets.
    const BitSet& bits = BitsOf(entityId.idx);
    const bool added = changedComponentId >= 0 && bits.IsBitSet(changedComponentId);
    if (added) {
        // The edge's target is from plus the id and equals the bits: every pool of from is kept, and
        // the added type gets a plain row for the value phase to write, as in ChangeArchetype.
        if (const AddEdge* edge = FindAddEdge(slot, bits, changedComponentId)) [[likely]] {
            const int oldRow = AppendRow(entityId, slot, *edge->target);
            if (from) MoveKeptRows(*edge, *from, oldRow);
            edge->newPool->AddComponent();
            return;
        }
    } else if (changedComponentId >= 0 && from) {
        if (const RemoveEdge* edge = FindRemoveEdge(slot, bits, changedComponentId)) [[likely]]
            return MoveAlongRemoveEdge(entityId, *edge);
        Archetype* to = Archetype::Edge(from->removeEdges, changedComponentId);
        if (to && to->componentBitSet.IsSame(bits)) {
            if (to != from) ChangeArchetype(entityId, *to);
            return;
        }
    }
    bool isNew = false;
    Archetype* found = nullptr;
    if (added) {
        found = &LookUpAddArchetype(slot, bits, changedComponentId, isNew);
    } else {
        found = &archetypeMap.GetArchetype(bits, isNew);
        // Remember the step only when it is exactly from minus the id.
        if (changedComponentId >= 0 && from && found != from &&
            from->componentBitSet.IsBitSet(changedComponentId) &&
            found->componentIds.size() + 1 == from->componentIds.size() &&
            found->componentBitSet.IsSubsetOf(from->componentBitSet))
            RememberRemoveStep(*from, changedComponentId, *found);
    }
    if (found != slot.archetype) ChangeArchetype(entityId, *found);
    if (isNew) UpdateQueries(*found);
}

Archetype& World::LookUpAddArchetype(EntityData& slot, const BitSet& bits, int componentId, bool& isNew) {
    Archetype& found = archetypeMap.GetArchetype(bits, isNew);
    // Only an exact one-id step gets a plan: then every pool of the source is kept. A source that holds
    // the id already (a playback's addition of a held type, beside another change) makes no such step.
    Archetype* from = slot.archetype;
    const int fromCount = from ? int(from->componentIds.size()) : 0;
    if (&found != from && int(found.componentIds.size()) == fromCount + 1 &&
        found.GetComponentPool(componentId) &&
        (!from ||
         (!from->GetComponentPool(componentId) && from->componentBitSet.IsSubsetOf(found.componentBitSet))))
        Archetype::SetAddEdge(from ? from->addEdges : rootAddEdges_, from, componentId, found);
    return found;
}

Archetype& World::LookUpArchetype(EntityData& slot, const BitSet& bits, std::vector<Archetype*>& edges,
                                  int componentId, bool& isNew) {
    Archetype& found = archetypeMap.GetArchetype(bits, isNew);
    if (slot.archetype)
        RememberRemoveStep(*slot.archetype, componentId, found);
    else
        Archetype::SetEdge(edges, componentId, &found);
    return found;
}

void World::RememberRemoveStep(Archetype& from, int componentId, Archetype& found) {
    Archetype::SetEdge(from.removeEdges, componentId, &found);
    if (&found != &from && from.componentBitSet.IsBitSet(componentId) &&
        !found.GetComponentPool(componentId) && found.componentIds.size() + 1 == from.componentIds.size() &&
        found.componentBitSet.IsSubsetOf(from.componentBitSet))
        Archetype::SetRemoveEdge(from, componentId, found);
}

void World::MoveAlongRemoveEdge(EntityId entityId, const RemoveEdge& edge) {
    EntityData& slot = entityDataList.items.items[std::size_t(entityId.idx)];
    Archetype& old = *slot.archetype;
    const int oldRow = AppendRow(entityId, slot, *edge.target);
    MoveRows(edge.moves.get(), edge.moveCount, oldRow);
    // The last use of the plan: a reset hook may change the edge lists and the slot list.
    IComponentPool* lost = edge.lostPool;
    RemoveRow(old, oldRow, [&] { lost->SwapAndRemove(oldRow); });
}

Archetype& World::CreateArchetype(const BitSet& componentBitSet) {
    bool isNew = false;
    Archetype& archetype = archetypeMap.GetArchetype(componentBitSet, isNew);
    if (isNew) UpdateQueries(archetype);
    return archetype;
}

Archetype& World::AddComponentIds(EntityId entityId, std::span<const int> componentIds) {
    // The bits run ahead of the slot's archetype until ChangeArchetype settles them.
    BitSet& bits = BitsAhead(entityId.idx);
    for (int id : componentIds) bits.SetBit(id);
    Archetype& archetype = CreateArchetype(bits);
    ChangeArchetype(entityId, archetype);
    return archetype;
}

Query& World::FindQuery(const ComponentMask& componentMaskRef) {
    const std::size_t place = componentMaskRef.GetHashCode() & (QueryCacheSize - 1);
    Query*& cached = queryCache_[place];
    if (cached && cached->componentMask.Equals(componentMaskRef)) {
        lastQuery_ = cached;
        return *cached;
    }
    if (auto it = queryMap.find(&componentMaskRef); it != queryMap.end()) {
        lastQuery_ = cached = it->second;
        return *lastQuery_;
    }
    queries.push_back(std::make_unique<Query>(componentMaskRef.Clone()));
    Query& query = *queries.back();
    queryMap.emplace(&query.componentMask, &query);
    const std::size_t n = archetypeMap.archetypes.size();
    for (std::size_t i = 0; i < n; ++i) {
        Archetype& archetype = *archetypeMap.archetypes[i];
        if (query.componentMask.IsCompatible(archetype.componentBitSet)) query.AddArchetype(archetype);
    }
    lastQuery_ = cached = &query;
    return query;
}

void World::UpdateQueries(Archetype& newArchetype) {
    const std::size_t n = queries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Query& query = *queries[i];
        if (!query.componentMask.IsCompatible(newArchetype.componentBitSet)) continue;
        // A query made between the archetype's creation and this call (by a hook) lists it already,
        // possibly followed by archetypes the hook made.
        auto& listed = query.archetypes;
        if (std::find(listed.begin(), listed.end(), &newArchetype) == listed.end())
            query.AddArchetype(newArchetype);
    }
}

Filter World::Q(int tag, std::source_location caller) {
    return FilterExtensions::Q(*this, tag, caller);
}

}  // namespace kel
