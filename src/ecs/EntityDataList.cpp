#include <climits>

#include "ecs/BitSetFactory.h"
#include "ecs/EntityData.h"

namespace kel {

EntityDataList::EntityDataList(int initCapacity, int freeIndicesInitCapacity)
    : items(initCapacity), freeIndices(freeIndicesInitCapacity) {
    // The first slots get their bit sets now, so the first entities of a level allocate nothing.
    for (auto& slot : items.items) slot.componentBitSet = BitSetFactory::CreateComponentBitSet();
}

EntityData& EntityDataList::Add(int& idx) {
    if (freeIndices.numberOfItems == 0) {
        EntityData& slot = items.Add();
        if (slot.componentBitSet.WordCount() == 0)
            slot.componentBitSet = BitSetFactory::CreateComponentBitSet();
        idx = items.numberOfItems - 1;
        return slot;
    }
    idx = freeIndices.items[static_cast<std::size_t>(--freeIndices.numberOfItems)];
    EntityData& slot = items.items[static_cast<std::size_t>(idx)];
    // The stored complement ~g negated is g + 1; a slot that used up every generation starts again at 0.
    slot.generationId = slot.generationId == INT_MIN ? 0 : -slot.generationId;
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
