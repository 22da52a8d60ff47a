/*
 * Checks tweens that live as components on entities: starting one adds a TweenComp, the system's
 * update advances it by the frame time, and the component goes once the tween is done. The fixture
 * joins an engine with 0.25 s frames, a world and its systems, and Frame must step the engine
 * clock before the systems run. Later tests force tweens to their end, or start, replace and
 * remove them from callbacks and iterations, where the lifetime of the runner and the order of
 * recorded changes decide the outcome.
 */
#include "tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ecs/SystemManager.h"
#include "ecs/Tag.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"
#include "tween/EntityTweenExtensions.h"
#include "tween/JumpInterpolation.h"
#include "tween/TweenComp.h"

namespace {

using kel::EntityTweenExtensions;
using kel::JumpInterpolationExtension;
using kel::TweenComp;

// A component that has nothing to do with tweens: adding it changes which components an entity
// has, and its value shows whether unrelated data was left alone.
struct Marker {
    int value = 0;
};

class TweenSystemTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the world is ready to create entities.
    TweenSystemTest() { entity = world.CreateEntity(); }

    // Every component type is registered once, before the first world exists.
    static bool RegisterComponents() {
        // A local static is initialised once per process, so the fixture built for each further
        // test does not register the types again.
        static const bool registered = [] {
            kel::ComponentList<kel::TagComp, TweenComp, kel::TransformComp, Marker>::Register();
            return true;
        }();
        return registered;
    }

    // One frame: the engine's clock moves on, then the tween driver runs.
    void Frame() {
        // The order matters: the update reads the frame time that this call has just set.
        engine.RunFrame();
        systems.Get<kel::TweenSystem>().Update();
    }

    float Height() const { return dog.GetTransform().GetPosition().y; }

    // Members are initialised in the order they are declared, so this must stay above world for
    // the component types to be known when it is built.
    bool registered = RegisterComponents();
    engine::Engine engine{enginetest::HeadlessConfig(0.25f)};
    engine::GameObject& dog = engine::GameObject::Create("dog");
    kel::World world;
    // Declared after world, which it refers to, and therefore destroyed before it.
    kel::SystemManager systems{world};
    kel::Entity entity;
    std::vector<std::string> fired;
};

TEST_F(TweenSystemTest, AdvancesByTheFrameTimeAndRemovesTheComponentWhenFinished) {
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback([this] {
        fired.push_back("landed");
    });
    ASSERT_TRUE(entity.HasComponent<TweenComp>());
    EXPECT_FALSE(entity.GetComponent<TweenComp>().completed);

    Frame();
    // Heights follow the jump: 2 * 0.75 = 1.5 at 0.25 s, 2 at the 0.5 s apex and 0 at 1 s. The
    // fourth frame lands it, fires the callback and takes the component off.
    EXPECT_NEAR(Height(), 1.5f, 1e-4f);
    Frame();
    EXPECT_NEAR(Height(), 2.0f, 1e-4f);
    Frame();
    Frame();
    EXPECT_NEAR(Height(), 0.0f, 1e-4f);
    EXPECT_EQ(fired, std::vector<std::string>{"landed"});
    EXPECT_FALSE(entity.HasComponent<TweenComp>());
}

TEST_F(TweenSystemTest, TweenOverTheEntitysBoundTransformLocalOrWorld) {
    engine::GameObject& parent = engine::GameObject::Create("parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    dog.GetTransform().SetParent(&parent.GetTransform(), false);
    entity.AddComponent<kel::TransformComp>({engine::Ref<engine::Transform>(dog.GetTransform())});
    for (bool isLocal : {true, false}) {
        parent.GetTransform().SetPosition({0, 10, 0});
        dog.GetTransform().SetLocalPosition({0, 0, 0});
        // No transform is passed here: the overload finds it through the entity's TransformComp,
        // which has to be there already.
        JumpInterpolationExtension::Jump(EntityTweenExtensions::Tween(entity, isLocal), 1.0f, {0, 2, 0});
        ASSERT_TRUE(entity.HasComponent<TweenComp>());
        Frame();
        parent.GetTransform().SetPosition({0, 15, 0});  // the parent moves while the child is tweened
        Frame();                                        // the apex
        // A local tween follows the parent; a world one keeps to the world and ignores it.
        EXPECT_NEAR(dog.GetTransform().GetLocalPosition().y, isLocal ? 2.0f : -3.0f, 1e-4f) << isLocal;
        EXPECT_NEAR(Height(), isLocal ? 17.0f : 12.0f, 1e-4f) << isLocal;
        // Three more frames bring the time to 1.25 s, past the end of the jump, so the next pass
        // starts without a TweenComp.
        Frame();
        Frame();
        Frame();
        EXPECT_FALSE(entity.HasComponent<TweenComp>());
    }
}

// A missing component and a component with an empty handle fail with different exception types,
// and a failed call must not leave a TweenComp behind.
TEST_F(TweenSystemTest, TweenOverAnEntityWithoutALiveTransformFailsAndAddsNothing) {
    EXPECT_THROW(EntityTweenExtensions::Tween(entity, false), std::out_of_range);  // no TransformComp
    entity.AddComponent<kel::TransformComp>();                                     // an empty handle
    EXPECT_THROW(EntityTweenExtensions::Tween(entity, false), std::invalid_argument);
    engine::Destroy(dog);
    // The object still exists until the next engine frame, so dog can be read here; after that
    // frame it must not be used.
    entity.GetComponent<kel::TransformComp>().transform = engine::Ref<engine::Transform>(dog.GetTransform());
    engine.RunFrame();  // the object is freed; the handle reads empty
    EXPECT_THROW(EntityTweenExtensions::Tween(entity, false), std::invalid_argument);
    EXPECT_FALSE(entity.HasComponent<TweenComp>());
}

TEST_F(TweenSystemTest, ForceCompleteTweenPlaysTheRestAndTheNextUpdateRemovesIt) {
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback([this] { fired.push_back("a"); });
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 1, 0}).AddCallback([this] { fired.push_back("b"); });
    Frame();

    // Plays what is left of both jumps and their callbacks at once, but leaves the component in
    // place, marked as completed.
    EXPECT_TRUE(EntityTweenExtensions::ForceCompleteTween(entity));
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(Height(), 0.0f, 1e-4f);
    ASSERT_TRUE(entity.HasComponent<TweenComp>());
    EXPECT_TRUE(entity.GetComponent<TweenComp>().completed);

    // Called without an engine frame: the completed mark is enough for the update to remove the
    // component, and the callbacks do not fire again.
    systems.Get<kel::TweenSystem>().Update();
    EXPECT_FALSE(entity.HasComponent<TweenComp>());
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TweenSystemTest, ForceCompleteTweenTwiceRemovesTheComponentAndAnswersFalse) {
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback([this] { fired.push_back("a"); });
    EXPECT_TRUE(EntityTweenExtensions::ForceCompleteTween(entity));
    // The second call finds a tween that has already completed: it removes the component, plays
    // nothing and answers false.
    EXPECT_FALSE(EntityTweenExtensions::ForceCompleteTween(entity));
    EXPECT_FALSE(entity.HasComponent<TweenComp>());
    EXPECT_EQ(fired.size(), 1u);

    kel::Entity plain = world.CreateEntity();
    plain.AddComponent<Marker>({7});
    // An entity that never had a tween also answers false and keeps its other components as they
    // were.
    EXPECT_FALSE(EntityTweenExtensions::ForceCompleteTween(plain));
    EXPECT_EQ(plain.GetComponent<Marker>().value, 7);
    EXPECT_FALSE(plain.HasComponent<TweenComp>());
}

TEST_F(TweenSystemTest, ForceCompleteSurvivesCallbacksThatChangeTheEntitysComponents) {
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    runner.AddCallback([this] { entity.AddComponent<Marker>({1}); });  // moves the entity to a new archetype
    // After the callback the TweenComp sits in other storage, so the completed mark must be set on
    // the component where it lives now, not through a reference taken before the callbacks ran.
    EXPECT_TRUE(EntityTweenExtensions::ForceCompleteTween(entity));
    EXPECT_TRUE(entity.HasComponent<Marker>());
    EXPECT_TRUE(entity.GetComponent<TweenComp>().completed);
}

TEST_F(TweenSystemTest, SecondTweenReplacesTheFirst) {
    kel::TweenRunner& first = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(first, 1.0f, {0, 2, 0}).AddCallback([this] {
        fired.push_back("first");
    });
    Frame();
    // Replaces the first tween at 0.25 s, so its callback never fires and its runner must not be
    // used from here on.
    kel::TweenRunner& second = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(second, 1.0f, {0, 4, 0}).AddCallback([this] {
        fired.push_back("second");
    });
    EXPECT_NEAR(second.tweenSetupState.pos.y, 1.5f, 1e-4f);  // starts where the first one left the object
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(fired, std::vector<std::string>{"second"});
    // The second jump lands where it took off, at 1.5 and not at 0.
    EXPECT_NEAR(Height(), 1.5f, 1e-4f);
}

TEST_F(TweenSystemTest, TweensStartedByACallbackDuringTheUpdateJoinWhenItEnds) {
    kel::Entity other = world.CreateEntity();
    engine::GameObject& cat = engine::GameObject::Create("cat");
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    // This chain has no duration, so it fires its callback and finishes within the first update.
    runner.AddCallback([&] {
        kel::TweenRunner& started = EntityTweenExtensions::Tween(other, cat.GetTransform(), false);
        JumpInterpolationExtension::Jump(started, 0.5f, {0, 1, 0});
    });
    Frame();
    EXPECT_FALSE(entity.HasComponent<TweenComp>());
    ASSERT_TRUE(other.HasComponent<TweenComp>());
    Frame();
    // The new tween was not advanced in the update that started it. This frame is its first 0.25
    // s, half of its 0.5 s, so it is at the apex.
    EXPECT_NEAR(cat.GetTransform().GetPosition().y, 1.0f, 1e-4f);
}

TEST_F(TweenSystemTest, TweenRestartedOnTheSameEntityByItsOwnCallbackKeepsPlaying) {
    kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    JumpInterpolationExtension::Jump(runner, 0.25f, {0, 2, 0}).AddCallback([this] {
        kel::TweenRunner& again = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
        JumpInterpolationExtension::Jump(again, 0.5f, {0, 1, 0}).AddCallback([this] {
            fired.push_back("again");
        });
    });
    Frame();  // the first jump ends and starts the second
    ASSERT_TRUE(entity.HasComponent<TweenComp>());
    // The old runner's finish must not be recorded on the component, which by now holds the new
    // tween.
    EXPECT_FALSE(entity.GetComponent<TweenComp>().completed);
    Frame();
    // One frame into the 0.5 s jump, which is its apex.
    EXPECT_NEAR(Height(), 1.0f, 1e-4f);
    Frame();
    EXPECT_EQ(fired, std::vector<std::string>{"again"});
    EXPECT_FALSE(entity.HasComponent<TweenComp>());

    // The same through ForceCompleteTween: the new tween is not taken for completed.
    kel::TweenRunner& third = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
    third.AddCallback([this] {
        kel::TweenRunner& fourth = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
        JumpInterpolationExtension::Jump(fourth, 1.0f, {0, 1, 0});
    });
    // True refers to the third tween, which was played to its end; the component now belongs to
    // the fourth, which has yet to play.
    EXPECT_TRUE(EntityTweenExtensions::ForceCompleteTween(entity));
    ASSERT_TRUE(entity.HasComponent<TweenComp>());
    EXPECT_FALSE(entity.GetComponent<TweenComp>().completed);
}

// Inside an iteration the removal of the old tween and the new tween meet in the command buffer: the one
// asked for last wins, in either order.
TEST_F(TweenSystemTest, ANewTweenAndARemovalInOneIterationEndAsTheLastOneAsked) {
    for (bool removeFirst : {true, false}) {
        SCOPED_TRACE(removeFirst ? "remove, then tween" : "tween, then remove");
        fired.clear();
        // An empty tween is enough, since it only has to be there to be removed or replaced.
        EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
        entity.AddComponent<Marker>();
        // Adding or removing components inside the iteration is recorded and applied once it ends,
        // so both requests for TweenComp wait side by side.
        world.Q().For<Marker>([&](kel::Entity e, Marker&) {
            if (removeFirst) e.RemoveComponent<TweenComp>();
            kel::TweenRunner& again = EntityTweenExtensions::Tween(e, dog.GetTransform(), false);
            JumpInterpolationExtension::Jump(again, 0.5f, {0, 1, 0}).AddCallback([this] {
                fired.push_back("again");
            });
            if (!removeFirst) e.RemoveComponent<TweenComp>();
        });
        // Taken off again so that the next pass also starts without a marker.
        entity.RemoveComponent<Marker>();
        // Remove, then tween leaves the new tween on the entity; tween, then remove leaves none.
        ASSERT_EQ(entity.HasComponent<TweenComp>(), removeFirst);
        Frame();
        Frame();
        // Two frames cover the 0.5 s jump, so a tween that survived has fired by now and a removed
        // one stays silent.
        EXPECT_EQ(fired, removeFirst ? std::vector<std::string>{"again"} : std::vector<std::string>{});
        EXPECT_FALSE(entity.HasComponent<TweenComp>());
    }
}

// One entity's tween finishes and its removal is recorded; another tween's callback in the same update
// restarts it. The restart holds whichever of the two the update reaches first.
TEST_F(TweenSystemTest, ATweenFinishedInThisUpdateCanBeRestartedByAnotherTweensCallback) {
    engine::GameObject& cat = engine::GameObject::Create("cat");
    for (bool finishedFirst : {true, false}) {
        SCOPED_TRACE(finishedFirst ? "the finished tween comes first" : "the restarting tween comes first");
        fired.clear();
        kel::Entity first = world.CreateEntity();
        kel::Entity second = world.CreateEntity();
        // Only the roles swap between the passes; the order in which the tweens are added stays
        // first, then second.
        const kel::Entity finishing = finishedFirst ? first : second;
        const kel::Entity restarting = finishedFirst ? second : first;
        // The update meets the entities in the order their tweens were added.
        for (kel::Entity e : {first, second}) {
            kel::TweenRunner& runner =
                EntityTweenExtensions::Tween(e, (e == finishing ? dog : cat).GetTransform(), false);
            // Both jumps last exactly one frame, so both tweens end in the same update.
            JumpInterpolationExtension::Jump(runner, 0.25f, {0, 1, 0});
            if (e == restarting)
                runner.AddCallback([this, finishing] {
                    kel::TweenRunner& again =
                        EntityTweenExtensions::Tween(finishing, dog.GetTransform(), false);
                    JumpInterpolationExtension::Jump(again, 1.0f, {0, 2, 0}).AddCallback([this] {
                        fired.push_back("again");
                    });
                });
        }
        Frame();
        // The removal recorded for the finished tween must not take the restarted one with it.
        ASSERT_TRUE(finishing.HasComponent<TweenComp>());
        EXPECT_FALSE(finishing.GetComponent<TweenComp>().completed);
        EXPECT_FALSE(restarting.HasComponent<TweenComp>());
        // The restarted jump needs four frames of 0.25 s. The limit of five makes a tween that
        // never ends fail the check below instead of hanging the test.
        for (int i = 0; i < 5 && fired.empty(); ++i) Frame();
        EXPECT_EQ(fired, std::vector<std::string>{"again"});
        systems.Get<kel::TweenSystem>().Update();
        EXPECT_FALSE(finishing.HasComponent<TweenComp>());
        first.Destroy();
        second.Destroy();
    }
}

TEST_F(TweenSystemTest, TweenOnAHandleThatCannotCarryItFailsAndTouchesNoOtherEntity) {
    entity.AddComponent<kel::TransformComp>({engine::Ref<engine::Transform>(dog.GetTransform())});
    // A plain copy of the handle, which keeps the old slot index and generation after the entity
    // is destroyed.
    kel::Entity stale = entity;
    entity.Destroy();
    // The freed slot goes to a new entity with a tween of its own: the stale handle must not reach it.
    kel::Entity reused = world.CreateEntity();
    // The slot must really be the same; otherwise the stale handle would point at nothing and the
    // test would prove little.
    ASSERT_EQ(reused.id.idx, stale.id.idx);
    reused.AddComponent<kel::TransformComp>({engine::Ref<engine::Transform>(dog.GetTransform())});
    kel::TweenRunner& own = EntityTweenExtensions::Tween(reused, false);
    // Carries the slot and generation of a live entity but no world to look them up in.
    const kel::Entity worldless(nullptr, reused.id.idx, reused.id.generationId);
    for (kel::Entity handle : {stale, worldless, kel::Entity::Null}) {
        SCOPED_TRACE(handle.ToString());
        // Both overloads have to refuse the handle, the one given a transform and the one that
        // looks it up on the entity.
        EXPECT_THROW(EntityTweenExtensions::Tween(handle, dog.GetTransform(), false), std::invalid_argument);
        EXPECT_THROW(EntityTweenExtensions::Tween(handle, false), std::invalid_argument);
    }
    ASSERT_TRUE(reused.HasComponent<TweenComp>());
    // Compares addresses, so a runner that had been swapped for a new one would be noticed.
    EXPECT_EQ(reused.GetComponent<TweenComp>().tweenRunner.get(), &own);
}

// A runner advanced directly (not by TweenSystem) whose callback restarts the entity's tween: the component
// lets go of it in the middle of the call, and it must live on until the call returns.
TEST_F(TweenSystemTest, ARunnerAdvancedDirectlyOutlivesACallbackThatRestartsItsEntitysTween) {
    for (bool force : {true, false}) {
        SCOPED_TRACE(force ? "ForceToEnd" : "UpdateForward");
        fired.clear();
        kel::TweenRunner& runner = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
        // A weak pointer lets the test watch the runner's lifetime without extending it.
        const std::weak_ptr<kel::TweenRunner> held = entity.GetComponent<TweenComp>().tweenRunner;
        bool aliveInCallback = false;
        JumpInterpolationExtension::Jump(runner, 0.5f, {0, 1, 0}).AddCallback([&] {
            kel::TweenRunner& again = EntityTweenExtensions::Tween(entity, dog.GetTransform(), false);
            JumpInterpolationExtension::Jump(again, 1.0f, {0, 2, 0});
            // The component has already taken the new runner, so something else must be holding
            // the old one during the call.
            aliveInCallback = !held.expired();
        });
        // Queued behind the restart, so it plays from the old runner after the component has let
        // go of it.
        runner.AddCallback([this] { fired.push_back("after the restart"); });
        if (force)
            runner.ForceToEnd();
        else
            EXPECT_TRUE(runner.UpdateForward(1.0f));
        // The call has returned and the old runner is no longer kept alive, so runner must not be
        // touched any more; held is the way to ask about it.
        EXPECT_TRUE(aliveInCallback);
        EXPECT_EQ(fired, std::vector<std::string>{"after the restart"});
        EXPECT_TRUE(held.expired()) << "freed once the call is over";
        ASSERT_TRUE(entity.HasComponent<TweenComp>());
        EXPECT_FALSE(entity.GetComponent<TweenComp>().completed);
        // Drops the restarted tween, so that the next pass begins without one.
        entity.RemoveComponent<TweenComp>();
    }
}

}  // namespace
