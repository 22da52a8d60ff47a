#include "framework/FrameworkComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ecs/ComponentInfo.h"
#include "ecs/World.h"

namespace {

using Ids = std::vector<std::pair<std::string, int>>;

// The types of a registration list, in list order, with their ids.
template <class List>
struct IdsOf;
template <class... Ts>
struct IdsOf<kel::ComponentList<Ts...>> {
    static void Add(Ids& out) { (out.emplace_back(kel::TypeName<Ts>(), kel::ComponentInfo<Ts>::id), ...); }
};
template <class... Lists>
struct IdsOf<kel::ComponentLists<Lists...>> {
    static void Add(Ids& out) { (IdsOf<Lists>::Add(out), ...); }
};

TEST(FrameworkComponents, EveryTypeHasItsOwnIdInListOrderOnceRegistered) {
    kel::FrameworkComponents::Register();
    kel::World world;  // the first world fixes the ids

    Ids ids;
    IdsOf<kel::FrameworkComponents>::Add(ids);
    ASSERT_EQ(static_cast<int>(ids.size()) + 1, kel::ComponentIdManager::NumberOfComponents());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i].second, static_cast<int>(i) + 1) << ids[i].first;

    // The kits' types are in the list, so their entities can be built in any world.
    EXPECT_NE(kel::ComponentInfo<kel::TweenComp>::Id(), 0);
    EXPECT_NE(kel::ComponentInfo<kel::JoyStickComp>::Id(), 0);
    kel::Entity e = world.CreateEntity();
    e.AddComponent<kel::TweenComp>();
    e.AddComponent<kel::JoyStickComp>();
    e.AddComponent<kel::TransformComp>();
    EXPECT_TRUE(e.HasComponent<kel::TweenComp>() && e.HasComponent<kel::JoyStickComp>());
}

}  // namespace
