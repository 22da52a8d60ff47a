/*
 * Appends new slots and retires freed ones for reuse.
 */
#include "ecs/EntityData.h"

namespace kel {

EntityDataList::EntityDataList(int initCapacity, int freeIndicesInitCapacity)
    : items(initCapacity), freeIndices(freeIndicesInitCapacity) {}

EntityData& EntityDataList::AddNew(int& idx) {
    EntityData& slot = items.Add();
    idx = items.numberOfItems - 1;
    return slot;
}

// Call once per live slot: a second call would flip the generation back and list the index twice.
void EntityDataList::Free(int idx) {
    freeIndices.Add() = idx;
    EntityData& slot = items[idx];
    slot.generationId = ~slot.generationId;
    slot.archetype = nullptr;
    slot.archetypeIdx = -1;
}

}  // namespace kel
