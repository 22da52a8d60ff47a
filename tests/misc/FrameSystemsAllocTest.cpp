/*
 * Checks that the framework's per-frame systems stop allocating memory once they have settled. The
 * test binds two scene objects to entities, adds buttons, a selection group and a long routine,
 * lets a few frames pass and then counts the allocations over fifty more. The lifetimes and the
 * wait are far longer than the frames played, so nothing ends during the count. Time and view come
 * from static sources, which are set first and cleared at the end.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTime.h"
#include "core/Routine.h"
#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/FrameworkComponents.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroyComps.h"
#include "misc/DestroySystem.h"
#include "misc/MainCameraView.h"
#include "misc/MiscStartup.h"
#include "support/AllocationCounter.h"
#include "support/EngineTestConfig.h"
#include "tween/EntityTweenExtensions.h"
#include "tween/JumpInterpolation.h"
#include "tween/TweenSystem.h"
#include "ui/UIComps.h"
#include "ui/UIStartup.h"
#include "ui/UISystem.h"

using kel::Entity;

namespace {

// A view that holds everything the test places.
bool WideView(kel::ViewPlanes& out) {
    // A plane is a normal and a distance, and a point is inside when dot(normal, point) + distance
    // >= 0. The first plane gives x >= -100 and the second x <= 100, so the six enclose a cube
    // from -100 to 100 on each axis.
    out[0] = {{1, 0, 0}, 100};
    out[1] = {{-1, 0, 0}, 100};
    out[2] = {{0, 1, 0}, 100};
    out[3] = {{0, -1, 0}, 100};
    out[4] = {{0, 0, 1}, 100};
    out[5] = {{0, 0, -1}, 100};
    return true;
}

// The 55 frames below advance 55 * 0.02 = 1.1 seconds, so this wait is pending throughout and the
// routine is visited in every frame.
kel::StepSequence LongWait() {
    co_yield kel::Routine::Wait(1000.0f);
}

// The framework's per-frame systems, in the level controller's order, over entities that keep them busy:
// a playing tween, a waiting routine, lifetimes, partners, boxes in view, a selection group.
TEST(FrameSystemsAlloc, SteadyFramesOfTheFrameworkSystemsAllocateNothing) {
    // The ECS types have to be registered before the world below is created.
    kel::FrameworkComponents::Register();
    engine::Engine engine{enginetest::TestConfig()};
    kel::RegisterMiscComponents();
    kel::RegisterUIComponents();
    kel::BridgeStartup();
    kel::GameTime::SetSource([] { return 0.02f; });
    kel::MainCameraView::SetSource(&WideView);
    {
        // The inner block destroys the systems and then the world while the engine and both static
        // sources are still in place.
        kel::World world(64);
        kel::SystemManager systems(world);

        engine::GameObject& hopping = engine::GameObject::Create("hopping");
        hopping.AddComponent<kel::GameObjectEntity>();
        // The box of size 1 stays far inside the view, so it is tested in every pass and never
        // destroyed.
        hopping.AddComponent<kel::DestroyOutOfScreenCompSerialized>().component.boundSize = glm::vec3(1);
        engine::GameObject& partner = engine::GameObject::Create("partner");
        partner.AddComponent<kel::GameObjectEntity>();
        partner.AddComponent<kel::DestroyLaterSerialized>().component.lifeTime = 1000.0f;
        // The partner refers to the other object's marker. The binding below turns that into a
        // reference to its entity.
        partner.AddComponent<kel::DestroyTogetherSerialized>().entity =
            *hopping.GetComponent<kel::GameObjectEntity>();
        kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
        // The marker has an entity only after the binding above, so this line cannot move up.
        const Entity hopper = hopping.GetComponent<kel::GameObjectEntity>()->entity;
        kel::JumpInterpolationExtension::Jump(kel::EntityTweenExtensions::Tween(hopper, false), 1000.0f,
                                              {0, 1, 0});

        Entity buttons[2] = {world.CreateEntity(), world.CreateEntity()};
        for (Entity b : buttons) b.AddComponent(kel::UIStateComp{1});
        Entity group = world.CreateEntity();
        group.AddComponent(kel::SelectionGroupComp{false, {buttons[0], buttons[1]}});
        const Entity carrier = systems.Get<kel::CoroutineSystem>().StartCoroutine(LongWait());

        auto frame = [&] {
            systems.Get<kel::UISystem>().Update();
            systems.Get<kel::TweenSystem>().Update();
            systems.Get<kel::CoroutineSystem>().Update();
            systems.Get<kel::UISystem>().LateUpdate();
            systems.Get<kel::DestroySystem>().LateUpdate();
        };
        // Warm-up frames: buffers may grow to their working size here, and the routine gets past
        // its start and into its wait.
        for (int i = 0; i < 5; ++i) frame();
        const std::size_t before = kel_test::AllocationCount();
        // The counter is compared before and after, so allocations made during the set-up do not
        // matter.
        for (int i = 0; i < 50; ++i) frame();
        EXPECT_EQ(kel_test::AllocationCount() - before, 0u);

        // These checks guard against an empty success: systems with nothing to do would not
        // allocate either. They show that the tween, the routine and the partner were still there
        // at the end.
        EXPECT_GT(hopping.GetTransform().GetPosition().y, 0.0f);  // the hop is under way
        EXPECT_TRUE(hopper.HasComponent<kel::TweenComp>());
        EXPECT_TRUE(carrier.IsAlive());
        EXPECT_TRUE(partner.GetComponent<kel::GameObjectEntity>()->entity.IsAlive());
    }
    // Both sources are static and would stay in force for later tests in the same process.
    kel::MainCameraView::SetSource(nullptr);
    kel::GameTime::SetSource(nullptr);
}

}  // namespace
