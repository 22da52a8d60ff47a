#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ecs/Archetype.h"
#include "ecs/BitSet.h"

namespace kel {

// Finds or makes the archetype of a component bit set: a one-entry cache, then 128 hashed chains.
class ArchetypeMap {
public:
    static constexpr int BucketCount = 128;

    struct Node {
        Archetype* archetype = nullptr;
        std::unique_ptr<Node> next;
    };

    std::vector<std::unique_ptr<Archetype>> archetypes;  // creation order
    std::array<std::unique_ptr<Node>, BucketCount> buckets;
    Archetype* cachedArchetype = nullptr;

    Archetype& GetArchetype(const BitSet& componentBitSet, bool& newArchetypeGenerated);
    static int BucketOf(const BitSet& componentBitSet);
    // The sign rule on a 32-bit hash: negative values are negated, the most negative one stays as it is.
    static int BucketOfHash(std::uint32_t h);
};

}  // namespace kel
