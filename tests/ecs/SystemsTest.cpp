/*
 * Tests that a system manager creates one instance per system type on first request and announces
 * it through its onNewSystem event. Systems reach the manager and the world from their own
 * methods, so the manager pointer has to be set before handlers see them. The last test takes the
 * event alone and changes its handler list during a call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestComponents.h"
#include "ecs/SystemManager.h"

using namespace ecs_test;

namespace {

struct CounterSystem : kel::SystemBase {
    int calls = 0;
};

struct CallerSystem : kel::SystemBase {
    CounterSystem& Reach() { return Get<CounterSystem>(); }
};

struct LevelState {
    int level = 3;
};

}  // namespace

TEST(SystemManager, CreatesEachSystemOnceOnFirstRequest) {
    kel::World world;
    kel::SystemManager manager(world);
    std::vector<kel::SystemBase*> announced;
    manager.onNewSystem.Add([&](kel::SystemBase& system) {
        EXPECT_EQ(system.systemManager, &manager);
        announced.push_back(&system);
    });
    auto& first = manager.Get<CounterSystem>();
    auto& again = manager.Get<CounterSystem>();
    EXPECT_EQ(&first, &again);
    // The second Get found the existing system, so it was not announced again.
    EXPECT_EQ(announced, (std::vector<kel::SystemBase*>{&first}));
    // A system asked for from another system's method comes into being then, manager already set.
    auto& caller = manager.Get<CallerSystem>();
    EXPECT_EQ(&caller.Reach(), &first);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(&caller.world(), &world);
}

TEST(SystemManager, AddRejectsADuplicateAfterTheHandlers) {
    kel::World world;
    kel::SystemManager manager(world);
    manager.Get<CounterSystem>();
    int handlerCalls = 0;
    // Added after the first Get, so the count covers only the rejected Add.
    const int token = manager.onNewSystem.Add([&](kel::SystemBase&) { ++handlerCalls; });
    EXPECT_THROW(manager.Add(std::make_unique<CounterSystem>(), typeid(CounterSystem)),
                 std::invalid_argument);
    // Handlers run before the duplicate check throws, so they can be shown a system that is never
    // kept.
    EXPECT_EQ(handlerCalls, 1);
    manager.onNewSystem.Remove(token);
    manager.Get<CallerSystem>();
    // CallerSystem is new, yet the count stays at 1 because the token took the handler off.
    EXPECT_EQ(handlerCalls, 1);
}

TEST(SystemBase, FiltersAndInjections) {
    kel::World world;
    kel::SystemManager manager(world);
    auto& system = manager.Get<CounterSystem>();
    EXPECT_EQ(system.Q().tag, 0);
    EXPECT_EQ(system.GetInjection<LevelState>(), nullptr);
    world.Inject(LevelState{});
    EXPECT_EQ(system.GetInjection<LevelState>()->level, 3);
    auto e = world.CreateEntity();
    e.AddComponent<A>({1});
    system.Q().For<A>([&](A&) { ++system.calls; });
    EXPECT_EQ(system.calls, 1);
}

TEST(Event, HandlersChangedFromInsideAHandlerDoNotDisturbTheCall) {
    kel::Event<int> event;
    std::vector<int> calls;
    int second = 0;
    event.Add([&](int v) {
        calls.push_back(v);
        // Captured by reference because this token is known only after the second Add below.
        event.Remove(second);
        event.Add([&](int w) { calls.push_back(w * 100); });
    });
    second = event.Add([&](int v) { calls.push_back(v * 10); });
    event.Invoke(1);
    // The removed handler still adds 10 in this call, and the one added meanwhile does not add
    // 100.
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
}
