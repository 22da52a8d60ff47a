#pragma once

#include "ecs/BitSet.h"
#include "ecs/ECSDynamicArray.h"

namespace kel {

class Archetype;

// One entity slot. While free, generationId holds the complement of the last live generation (negative).
struct EntityData {
    int generationId = 0;
    Archetype* archetype = nullptr;
    int archetypeIdx = -1;
    BitSet componentBitSet;  // kept across reuse of the slot
    int flag = 0;
};

// The slot list: slots are never removed; freed indices are reused last in, first out.
class EntityDataList {
public:
    ECSDynamicArray<EntityData> items;
    ECSDynamicArray<int> freeIndices;

    EntityDataList(int initCapacity, int freeIndicesInitCapacity);

    EntityData& Add(int& idx);
    void Free(int idx);
    EntityData& operator[](int i) { return items[i]; }
    int Count() const { return items.numberOfItems; }
};

}  // namespace kel
