#pragma once

#include <climits>

#include "ecs/BitSet.h"
#include "ecs/ECSDynamicArray.h"

namespace kel {

class Archetype;

// One entity slot. While free, generationId holds the complement of the last live generation (negative).
// The fields are ordered so that the slot packs into 40 bytes (see docs/ecs.md, memory per entity).
struct EntityData {
    int generationId = 0;
    int archetypeIdx = -1;
    Archetype* archetype = nullptr;
    BitSet componentBitSet;  // kept across reuse of the slot
    int flag = 0;
};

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
