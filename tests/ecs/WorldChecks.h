#pragma once

#include <gtest/gtest.h>

#include "ecs/World.h"

namespace ecs_test {

// Every live entity's slot agrees with its archetype row and bit set.
inline void ExpectConsistent(kel::World& world) {
    for (auto& archetype : world.archetypeMap.archetypes) {
        for (int r = 0; r < archetype->Count(); ++r) {
            const kel::Entity e = archetype->entities.items[std::size_t(r)];
            ASSERT_TRUE(e.IsAlive());
            const auto& slot = world.entityDataList[e.id.idx];
            ASSERT_EQ(slot.archetype, archetype.get());
            ASSERT_EQ(slot.archetypeIdx, r);
            ASSERT_TRUE(slot.componentBitSet.IsSame(archetype->componentBitSet)) << archetype->ToString();
        }
    }
}

}  // namespace ecs_test
