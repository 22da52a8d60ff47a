#include <gtest/gtest.h>

#include "TestComponents.h"
#include "ecs/World.h"

using namespace ecs_test;

TEST(World, FirstEntity) {
    kel::World world;
    auto e = world.CreateEntity();
    e.AddComponent<A>({5});
    int sum = 0;
    kel::Q(world).For<A>([&](A& a) { sum += a.value; });
    EXPECT_EQ(sum, 5);
}
