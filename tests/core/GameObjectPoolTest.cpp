/*
 * Exercises a pool that hands out copies of a prefab and takes them back inactive. Each copy
 * carries a PoolProbe that writes its lifecycle calls to one shared list, from which the tests
 * read the order of activation and the position at that moment. The pool's pooledObjects holds the
 * copies waiting for use, with the next one to hand out at the back.
 */
#include "core/GameObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace {

// Records which object woke, was enabled or disabled, and where it stood when enabled.
struct PoolProbe : engine::Component {
    struct Event {
        int object;
        std::string what;
        glm::vec3 position;
    };
    // One list serves every probe in the process, so events of an earlier test remain until they
    // are cleared.
    static std::vector<Event>& Events() {
        static std::vector<Event> events;
        return events;
    }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Record(const char* what) {
        Events().push_back({GetGameObject().GetInstanceID(), what, GetTransform().GetPosition()});
    }
};

class GameObjectPoolTest : public ::testing::Test {
protected:
    GameObjectPoolTest() {
        engine::RegisterComponent<PoolProbe>("PoolProbe");
        prefab.AddComponent<PoolProbe>();
        // Comes after the probe is added, so that anything the prefab itself recorded is dropped
        // along with leftovers of earlier tests.
        PoolProbe::Events().clear();
    }

    // Events of copies only.
    std::vector<PoolProbe::Event> CopyEvents() const {
        std::vector<PoolProbe::Event> out;
        for (const auto& e : PoolProbe::Events())
            if (e.object != prefab.GetInstanceID()) out.push_back(e);
        return out;
    }

    // Declared before the prefab because members are built in this order and the prefab is created
    // inside the running engine.
    engine::Engine engine{enginetest::HeadlessConfig(0.1f)};
    engine::GameObject& prefab = engine::GameObject::Create("piece");
};

TEST_F(GameObjectPoolTest, WarmMakesInactiveCopiesAndActivatesOneOnce) {
    kel::GameObjectPool pool(prefab, 3, 8);
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    for (const auto& object : pool.pooledObjects) {
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->ActiveSelf());
    }
    EXPECT_TRUE(prefab.ActiveSelf());
    const auto events = CopyEvents();
    // Three events for three copies: a single copy went through Awake, OnEnable and OnDisable,
    // while the other two were never activated and so never woke.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].what, "Awake");
    EXPECT_EQ(events[1].what, "OnEnable");
    EXPECT_EQ(events[2].what, "OnDisable");
    EXPECT_EQ(events[0].object, pool.pooledObjects.back()->GetInstanceID()) << "the same copy went back last";

    kel::GameObjectPool empty(prefab, 0, 0);
    // A requested count of 0 still yields one waiting copy.
    EXPECT_EQ(empty.pooledObjects.size(), 1u);
    EXPECT_FALSE(empty.pooledObjects[0]->ActiveSelf());
}

TEST_F(GameObjectPoolTest, HandsOutLastInFirstOutAndCopiesWhenEmpty) {
    kel::GameObjectPool pool(prefab, 1, 4);
    engine::GameObject& a = pool.GetGameObject();
    engine::GameObject& b = pool.GetGameObject();  // the pool was empty: a new copy
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_TRUE(pool.pooledObjects.empty());

    pool.ReleaseGameObject(a);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(&pool.GetGameObject(), &a);
    // Released b first and a second, so a comes back first.
    pool.ReleaseGameObject(b);
    pool.ReleaseGameObject(a);
    EXPECT_EQ(&pool.GetGameObject(), &a);
    EXPECT_EQ(&pool.GetGameObject(), &b);
}

TEST_F(GameObjectPoolTest, GetTransformPlacesTheObjectBeforeActivatingIt) {
    kel::GameObjectPool pool(prefab, 1, 4);
    // Drops the events from building the pool: the warmed copy was enabled there before it had a
    // position, which would fail the check below.
    PoolProbe::Events().clear();
    const glm::vec3 pos(1, 2, 3);
    const glm::quat rot = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    engine::Transform& pooled = pool.GetTransform(pos, rot);
    engine::Transform& fresh = pool.GetTransform(pos * 2.0f, rot);  // empty pool: a new copy
    EXPECT_TRUE(pooled.GetGameObject().ActiveSelf());
    EXPECT_NEAR(glm::length(pooled.GetPosition() - pos), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(pooled.GetRotation(), rot), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(fresh.GetPosition() - pos * 2.0f), 0.0f, 1e-5f);
    for (const auto& e : CopyEvents())
        if (e.what == "OnEnable") {
            // The two positions lie about 3.7 and 7.5 from the origin, so an object enabled while
            // still at the origin falls below the limit.
            EXPECT_GT(glm::length(e.position), 1.0f) << "enabled before it was placed";
        }
}

TEST_F(GameObjectPoolTest, CopiesDestroyedElsewhereAreSkipped) {
    kel::GameObjectPool pool(prefab, 2, 4);
    engine::GameObject* survivor = pool.pooledObjects[0].Get();
    // This copy is at the back and would be handed out next. No frame runs before the request, so
    // the pool has to notice a destruction that is still pending.
    engine::Destroy(*pool.pooledObjects[1]);
    EXPECT_EQ(&pool.GetGameObject(), survivor) << "a copy waiting for destruction is not handed out";
    engine::GameObject& next = pool.GetGameObject();
    EXPECT_NE(&next, survivor);
    EXPECT_TRUE(next.ActiveSelf());

    engine::Destroy(prefab);
    // Once the frame has removed the prefab, the empty pool has nothing left to copy from.
    engine.RunFrame();
    EXPECT_THROW(pool.GetGameObject(), std::logic_error);
}

}  // namespace
