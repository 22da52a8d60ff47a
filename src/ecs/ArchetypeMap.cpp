#include "ecs/ArchetypeMap.h"

#include "ecs/HashMix.h"

namespace kel {

int ArchetypeMap::BucketOfHash(std::uint32_t h) {
    // In unsigned arithmetic 0 - h is the negation; for 0x80000000 it gives 0x80000000 again, and that
    // value's remainder by 128 is 0, as for the signed most negative value.
    if ((h & 0x80000000u) != 0) h = 0u - h;
    return static_cast<int>(h % static_cast<std::uint32_t>(BucketCount));
}

int ArchetypeMap::BucketOf(const BitSet& componentBitSet) {
    return BucketOfHash(detail::Combine32(detail::HashSeed, BitSet::Hash(componentBitSet)));
}

Archetype& ArchetypeMap::GetArchetype(const BitSet& componentBitSet, bool& newArchetypeGenerated) {
    newArchetypeGenerated = false;
    if (cachedArchetype && cachedArchetype->componentBitSet.IsSame(componentBitSet)) return *cachedArchetype;

    std::unique_ptr<Node>* link = &buckets[static_cast<std::size_t>(BucketOf(componentBitSet))];
    while (*link) {
        if ((*link)->archetype->componentBitSet.IsSame(componentBitSet)) {
            cachedArchetype = (*link)->archetype;
            return *cachedArchetype;
        }
        link = &(*link)->next;
    }
    archetypes.push_back(std::make_unique<Archetype>(componentBitSet.Clone()));
    *link = std::make_unique<Node>();
    (*link)->archetype = archetypes.back().get();
    newArchetypeGenerated = true;
    cachedArchetype = (*link)->archetype;
    return *cachedArchetype;
}

}  // namespace kel
