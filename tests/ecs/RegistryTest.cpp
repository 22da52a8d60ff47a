/*
 * Checks how component types get their integer ids from their place in the registered list, and
 * how lookups by id or type fail outside it. The registry is static state shared by the tests,
 * filled before the first one by the environment in TestComponents.cpp. The last test clears part
 * of that state, then relies on constructing a World to fill it again for whatever runs next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"
#include "ecs/BitSetFactory.h"
#include "ecs/ComponentIdManager.h"
#include "ecs/EcsStartup.h"
#include "ecs/FilterExtensions.h"
#include "ecs/Tag.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::ComponentIdManager;
using kel::ComponentInfo;

TEST(ComponentIdManager, IdsFollowTheRegistrationList) {
    // Ids start at 1 and id 0 names no type, so seven types give a count of 8.
    EXPECT_EQ(ComponentIdManager::NumberOfComponents(), kRegisteredTypes + 1);
    EXPECT_EQ(ComponentInfo<kel::TagComp>::Id(), 1);
    EXPECT_EQ(ComponentInfo<A>::Id(), 2);
    EXPECT_EQ(ComponentInfo<Hooked>::Id(), 7);
    EXPECT_EQ(ComponentIdManager::GetComponentType(2), std::type_index(typeid(A)));
    EXPECT_NE(dynamic_cast<kel::ComponentPool<B>*>(ComponentIdManager::GetComponentPoolType(3)().get()),
              nullptr);
    // 0 and 8 lie just outside the valid ids 1 to 7.
    for (int id : {0, kRegisteredTypes + 1, -3}) {
        EXPECT_THROW(ComponentIdManager::GetComponentType(id), std::out_of_range) << id;
        EXPECT_THROW(ComponentIdManager::GetComponentPoolType(id), std::out_of_range) << id;
    }
}

TEST(ComponentIdManager, ComponentNames) {
    const std::vector<int> one{2};
    // Names follow the order of the ids passed in, not the order of registration.
    const std::vector<int> three{2, 3, 1};
    EXPECT_EQ(ComponentIdManager::GetComponentNames(one), "A");
    EXPECT_EQ(ComponentIdManager::GetComponentNames(three), "A,B,TagComp");
    EXPECT_EQ(ComponentIdManager::GetComponentNames(std::vector<int>{}), "");
}

TEST(ComponentIdManager, UnregisteredTypesFailLoudly) {
    kel::World world;
    auto e = world.CreateEntity();
    EXPECT_THROW(e.AddComponent<Unlisted>(), std::logic_error);
    EXPECT_THROW(kel::Q(world).Include<Unlisted>(), std::logic_error);
    EXPECT_THROW(e.HasComponent<Unlisted>(), std::logic_error);
    try {
        ComponentInfo<Unlisted>::Id();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Unlisted"), std::string::npos);
    }
    // A failed lookup leaves the id at 0, so the type still counts as unregistered.
    EXPECT_EQ(ComponentInfo<Unlisted>::id, 0);
}

TEST(ComponentIdManager, ListIsFixedOnceInitialised) {
    ComponentIdManager::Init();
    EXPECT_THROW(ComponentIdManager::Register<Unlisted>(), std::logic_error);
    EXPECT_EQ(ComponentIdManager::NumberOfComponents(), kRegisteredTypes + 1);
}

TEST(ComponentIdManager, StartupResetKeepsIdsAndLogsOnReinit) {
    ComponentIdManager::Init();
    kel::Tag::Hash("first");
    auto* maskBefore = kel::FilterExtensions::cachedComponentMask.get();
    // Building a filter creates the cached mask; without this the null check after the reset could
    // pass with nothing cleared.
    kel::World warmUp;
    kel::Q(warmUp);
    maskBefore = kel::FilterExtensions::cachedComponentMask.get();
    ASSERT_NE(maskBefore, nullptr);

    std::vector<std::string> lines;
    auto previousSink = ComponentIdManager::logSink;
    // The sink is static and captures a local vector by reference, so it must be put back before
    // the test returns.
    ComponentIdManager::logSink = [&](std::string_view line) { lines.emplace_back(line); };
    kel::EcsStartupReset();
    EXPECT_EQ(ComponentIdManager::numberOfComponents, -1);
    EXPECT_EQ(kel::FilterExtensions::cachedComponentMask, nullptr);
    EXPECT_EQ(kel::Tag::Hash("second"), 1);
    EXPECT_EQ(ComponentInfo<B>::id, 3);  // ids are not touched by the reset

    kel::World world;  // re-initialises
    ComponentIdManager::logSink = previousSink;
    // The log counts the 7 listed types, while NumberOfComponents also counts id 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"Number of Components:" + std::to_string(kRegisteredTypes)}));
    EXPECT_EQ(ComponentIdManager::NumberOfComponents(), kRegisteredTypes + 1);
    EXPECT_EQ(ComponentInfo<B>::Id(), 3);
    EXPECT_EQ(ComponentIdManager::GetComponentName(3), "B");
}
