#pragma once

#include <climits>

#include "ecs/ECSDynamicArray.h"

namespace kel {

class Archetype;

// One entity slot, 16 bytes. While free, generationId holds the complement of the last live generation
// (negative). The slot's component bits are its archetype's (none without one); the few slots whose bits
// run ahead of their archetype keep them in the world's PendingBitSets (World::BitsOf, docs/ecs.md).
struct EntityData {
    int generationId = 0;
    int archetypeIdx = -1;
    Archetype* archetype = nullptr;
};
static_assert(sizeof(EntityData) == 16);

// The slot list: slots are never removed; freed indices are reused last in, first out.
class EntityDataList {
public:
    ECSDynamicArray<EntityData> items;
    ECSDynamicArray<int> freeIndices;

    EntityDataList(int initCapacity, int freeIndicesInitCapacity);

    EntityData& Add(int& idx) {
        if (freeIndices.numberOfItems == 0) return AddNew(idx);
        idx = freeIndices.items[static_cast<std::size_t>(--freeIndices.numberOfItems)];
        EntityData& slot = items.items[static_cast<std::size_t>(idx)];
        // The stored complement ~g negated is g + 1; a slot that used up every generation starts again at 0.
        slot.generationId = slot.generationId == INT_MIN ? 0 : -slot.generationId;
        return slot;
    }
    void Free(int idx);
    EntityData& operator[](int i) { return items[i]; }
    int Count() const { return items.numberOfItems; }

private:
    EntityData& AddNew(int& idx);
};

}  // namespace kel
