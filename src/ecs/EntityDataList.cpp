#include "ecs/BitSetFactory.h"
#include "ecs/EntityData.h"

namespace kel {

EntityDataList::EntityDataList(int initCapacity, int freeIndicesInitCapacity)
    : items(initCapacity), freeIndices(freeIndicesInitCapacity) {
    // The first slots get their bit sets now, so the first entities of a level allocate nothing.
    for (auto& slot : items.items) slot.componentBitSet = BitSetFactory::CreateComponentBitSet();
}

EntityData& EntityDataList::AddNew(int& idx) {
    EntityData& slot = items.Add();
    if (slot.componentBitSet.WordCount() == 0) slot.componentBitSet = BitSetFactory::CreateComponentBitSet();
    idx = items.numberOfItems - 1;
    return slot;
}

void EntityDataList::Free(int idx) {
    freeIndices.Add() = idx;
    EntityData& slot = items[idx];
    slot.generationId = ~slot.generationId;
    slot.archetype = nullptr;
    slot.archetypeIdx = -1;
    slot.flag = 0;
    slot.componentBitSet.ClearAll();
}

}  // namespace kel
