#pragma once

#include <gtest/gtest.h>

#include "ecs/World.h"

namespace ecs_test {

// Every live entity's slot agrees with its archetype row and bit set.
inline void ExpectConsistent(kel::World& world) {
    for (auto& archetype : world.archetypeMap.archetypes) {
        for (int r = 0; r < archetype->Count(); ++r) {
            const int idx = archetype->entities.items[std::size_t(r)];
            const auto& slot = world.entityDataList[idx];
            ASSERT_GE(slot.generationId, 0) << "row " << r << " holds a free slot";
            ASSERT_EQ(slot.archetype, archetype.get());
            ASSERT_EQ(slot.archetypeIdx, r);
            ASSERT_TRUE(world.BitsOf(idx).IsSame(archetype->componentBitSet)) << archetype->ToString();
        }
    }
    // No set is left ahead of its archetype after a complete operation.
    ASSERT_EQ(world.PendingBitsCount(), 0);
}

}  // namespace ecs_test
