#include "ecs/World.h"

#include "ecs/ComponentIdManager.h"
#include "ecs/Filter.h"
#include "ecs/FilterExtensions.h"

namespace kel {

World::World(int entityCapacity)
    : entityDataList(entityCapacity, entityCapacity / 4), entityCommandBuffer(*this) {
    ComponentIdManager::Init();
}

Entity World::CreateEntity() {
    int idx = 0;
    const EntityData& slot = entityDataList.Add(idx);
    return Entity(this, idx, slot.generationId);
}

void World::DestroyEntity(EntityId entityId) {
    if (componentOperationLock > 0) {
        entityCommandBuffer.DestroyEntity(entityId);
        return;
    }
    // A dead id (a stale handle, or destroyed twice in one batch) is ignored: a slot is freed once only.
    if (!IsEntityAlive(entityId)) return;
    Archetype* archetype = entityDataList[entityId.idx].archetype;
    if (archetype) {
        const int row = entityDataList[entityId.idx].archetypeIdx;
        auto& list = archetype->entities;
        const int last = list.numberOfItems - 1;
        list.items[std::size_t(row)] = list.items[std::size_t(last)];
        list.numberOfItems = last;
        list.items[std::size_t(last)] = Entity{};
        // Index loop and fresh lookups: a reset hook may act on the world.
        for (std::size_t k = 0; k < archetype->componentPools.size(); ++k)
            archetype->componentPools[k]->SwapAndRemove(row);
        if (row != last) entityDataList[list.items[std::size_t(row)].id.idx].archetypeIdx = row;
    }
    entityDataList.Free(entityId.idx);
}

void World::ChangeArchetype(EntityId entityId, Archetype& newArchetype) {
    Archetype* old = entityDataList[entityId.idx].archetype;
    if (old == &newArchetype) return;
    const int oldRow = entityDataList[entityId.idx].archetypeIdx;

    newArchetype.entities.Add() = Entity(this, entityId.idx, entityId.generationId);
    const int newRow = newArchetype.entities.numberOfItems - 1;
    {
        EntityData& slot = entityDataList[entityId.idx];
        slot.archetype = &newArchetype;
        slot.archetypeIdx = newRow;
    }
    for (auto& pool : newArchetype.componentPools) pool->AddComponent();
    if (!old) return;

    // Merge of the two ascending id lists: kept types are copied, lost ones leave through SwapAndRemove.
    const std::size_t oldCount = old->componentIds.size();
    const std::size_t newCount = newArchetype.componentIds.size();
    std::size_t j = 0;
    std::size_t i = 0;
    while (j < oldCount) {
        const int oldId = old->componentIds[j];
        if (i >= newCount || oldId < newArchetype.componentIds[i]) {
            old->componentPools[j]->SwapAndRemove(oldRow);
            ++j;
        } else if (oldId == newArchetype.componentIds[i]) {
            newArchetype.componentPools[i]->CopyComponentData(*old->componentPools[j], oldRow, newRow);
            old->componentPools[j]->SwapAndRemoveComponentMoved(oldRow);
            ++i;
            ++j;
        } else {
            ++i;
        }
    }

    auto& list = old->entities;
    const int last = list.numberOfItems - 1;
    list.items[std::size_t(oldRow)] = list.items[std::size_t(last)];
    list.numberOfItems = last;
    if (oldRow != last) entityDataList[list.items[std::size_t(oldRow)].id.idx].archetypeIdx = oldRow;
}

Archetype& World::NextArchetype(EntityData& slot, int componentId, bool added, bool& isNew) {
    isNew = false;
    Archetype* from = slot.archetype;
    if (from) {
        auto& edges = added ? from->addEdges : from->removeEdges;
        // Taken only when it is the archetype of exactly the slot's bits: bits changed by a playback that
        // has not moved the entity yet must not follow the shortcut.
        Archetype* to = Archetype::Edge(edges, componentId);
        if (to && to->componentBitSet.IsSame(slot.componentBitSet)) return *to;
    }
    Archetype& to = archetypeMap.GetArchetype(slot.componentBitSet, isNew);
    if (from) Archetype::SetEdge(added ? from->addEdges : from->removeEdges, componentId, &to);
    return to;
}

Archetype& World::CreateArchetype(const BitSet& componentBitSet) {
    bool isNew = false;
    Archetype& archetype = archetypeMap.GetArchetype(componentBitSet, isNew);
    if (isNew) UpdateQueries(archetype);
    return archetype;
}

Query& World::GetQuery(const ComponentMask& componentMaskRef) {
    if (auto it = queryMap.find(&componentMaskRef); it != queryMap.end()) return *it->second;
    queries.push_back(std::make_unique<Query>(componentMaskRef.Clone()));
    Query& query = *queries.back();
    queryMap.emplace(&query.componentMask, &query);
    const std::size_t n = archetypeMap.archetypes.size();
    for (std::size_t i = 0; i < n; ++i) {
        Archetype& archetype = *archetypeMap.archetypes[i];
        if (query.componentMask.IsCompatible(archetype.componentBitSet)) query.AddArchetype(archetype);
    }
    return query;
}

void World::UpdateQueries(Archetype& newArchetype) {
    const std::size_t n = queries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Query& query = *queries[i];
        // A query made between the archetype's creation and this call (by a hook) already lists it last.
        if (!query.archetypes.empty() && query.archetypes.back() == &newArchetype) continue;
        if (query.componentMask.IsCompatible(newArchetype.componentBitSet)) query.AddArchetype(newArchetype);
    }
}

Filter World::Q(int tag, std::source_location caller) {
    return FilterExtensions::Q(*this, tag, caller);
}

}  // namespace kel
