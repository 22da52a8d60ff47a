/*
 * Tests the routines carried by entities, the rules by which entities are destroyed and the
 * detaching of a child from its parent. The Misc fixture sets up engine, world and systems with a
 * fixed frame time of 0.25 s, and the tests call a system's update by hand, one call per frame.
 * Routines write to a shared list of steps, from which the tests read what ran in which frame.
 * MiscScene adds helpers for scene objects, whose entities exist once the binding has run.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameTime.h"
#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "misc/CoroutineComp.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroyComps.h"
#include "misc/DestroySystem.h"
#include "misc/DetachAndFollowParentComp.h"
#include "misc/MiscStartup.h"
#include "support/EngineTestConfig.h"

using kel::Entity;
using kel::StepSequence;

namespace {

class Misc : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the systems, then the world they work on, then the
    // engine. The two unique pointers let a test end the systems and the world earlier.
    engine::Engine engine{enginetest::TestConfig()};
    std::unique_ptr<kel::World> world = std::make_unique<kel::World>(64);
    std::unique_ptr<kel::SystemManager> systems = std::make_unique<kel::SystemManager>(*world);

    Misc() {
        kel::RegisterMiscComponents();
        kel::BridgeStartup();
        kel::GameTime::SetSource([] { return 0.25f; });  // a quarter-second frame
        kel::MainCameraView::SetSource(nullptr);
    }
    // The sources are static, so they are cleared here, or the next test in the process would
    // inherit them.
    ~Misc() override {
        kel::MainCameraView::SetSource(nullptr);
        kel::GameTime::SetSource(nullptr);
    }
    kel::CoroutineSystem& Routines() { return systems->Get<kel::CoroutineSystem>(); }
    kel::DestroySystem& Destroyer() { return systems->Get<kel::DestroySystem>(); }
    // Counts by visiting each match of the filter; a filter without matches gives 0.
    int Count(auto filter) {
        int n = 0;
        filter.For([&](Entity) { ++n; });
        return n;
    }
};

// Shared by all routines here, so a test clears it before use.
std::vector<std::string> steps;

// The name is taken by value and so lives in the coroutine's frame. A reference could dangle,
// because the body runs long after the call that started it.
StepSequence TwoYields(std::string name) {
    steps.push_back(name + ":before");
    co_yield nullptr;
    steps.push_back(name + ":between");
    co_yield nullptr;
    steps.push_back(name + ":after");
}

TEST_F(Misc, ARoutineRunsOneStepPerFrameFromTheSecondUpdateAndTakesItsCarrierAlong) {
    steps.clear();
    // Starting only creates the carrier entity. The body has not run when this returns.
    Entity carrier = Routines().StartCoroutine(TwoYields("r"));
    EXPECT_TRUE(carrier.HasComponent<kel::CoroutineComp>());
    std::vector<std::vector<std::string>> perFrame;
    for (int frame = 0; frame < 4; ++frame) {
        // Cleared before each update, so an entry of perFrame holds the steps of that frame alone.
        steps.clear();
        Routines().Update();
        perFrame.push_back(steps);
    }
    EXPECT_EQ(perFrame[0], std::vector<std::string>{});
    EXPECT_EQ(perFrame[1], std::vector<std::string>{"r:before"});
    EXPECT_EQ(perFrame[2], std::vector<std::string>{"r:between"});
    EXPECT_EQ(perFrame[3], std::vector<std::string>{"r:after"});
    // The update that runs the last step also destroys the carrier, so no finished routine is left
    // behind.
    EXPECT_FALSE(carrier.IsAlive());
    EXPECT_EQ(Count(world->Q().Include<kel::CoroutineComp>()), 0);
}

// Starts another routine from inside its own step.
StepSequence Starter(kel::CoroutineSystem* system) {
    steps.push_back("starter");
    // This creates an entity with a routine while the system is going through its routines, which
    // is the case under test.
    system->StartCoroutine(TwoYields("inner"));
    co_yield nullptr;
}

TEST_F(Misc, ARoutineStartedWhileTheRunnerIteratesIsNotSteppedInThatFrame) {
    steps.clear();
    kel::EntityCoroutineExtensions::StartCoroutine(Routines(), Starter(&Routines()));
    std::vector<std::vector<std::string>> perFrame;
    for (int frame = 0; frame < 4; ++frame) {
        steps.clear();
        Routines().Update();
        perFrame.push_back(steps);
    }
    EXPECT_EQ(perFrame[1], std::vector<std::string>{"starter"});
    EXPECT_EQ(perFrame[2], std::vector<std::string>{});  // the inner carrier's wrapper moves on
    // The inner routine was started in frame 1, idles in frame 2 and takes its first step in frame
    // 3. That is the same delay of one update as for a routine started from outside.
    EXPECT_EQ(perFrame[3], std::vector<std::string>{"inner:before"});
}

// Reports its own destruction through the pointer, so the flag must outlive the guard.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Never finishes by itself, so the guard's destructor runs only when the coroutine's frame is
// destroyed. The shared pointer is a parameter held in that frame and keeps the flag alive until
// the guard is gone.
StepSequence Forever(std::shared_ptr<bool> destroyed) {
    Guard guard{destroyed.get()};
    for (;;) {
        steps.push_back("tick");
        co_yield nullptr;
    }
}

TEST_F(Misc, ARoutineStopsWithItsCarrierAndDiesWithItsWorld) {
    steps.clear();
    auto firstGone = std::make_shared<bool>(false);
    Entity first = Routines().StartCoroutine(Forever(firstGone));
    Routines().Update();
    Routines().Update();
    // Two updates give one tick, because the first update does not reach the body yet.
    EXPECT_EQ(steps.size(), 1u);
    first.Destroy();
    EXPECT_TRUE(*firstGone);  // its frame, locals included, is gone with the entity
    Routines().Update();
    EXPECT_EQ(steps.size(), 1u);

    auto secondGone = std::make_shared<bool>(false);
    Routines().StartCoroutine(Forever(secondGone));
    Routines().Update();
    Routines().Update();
    // The systems go first, as they were built on the world. The flag is checked after both are
    // gone.
    systems.reset();
    world.reset();
    EXPECT_TRUE(*secondGone);
}

// The wait is a routine inside this one, and the second step must not come before it has ended.
StepSequence Waiting() {
    steps.push_back("start");
    co_yield kel::Routine::Wait(0.5f);
    steps.push_back("waited");
}

TEST_F(Misc, NestedWaitsRunInsideTheCarriedRoutine) {
    steps.clear();
    Entity carrier = Routines().StartCoroutine(Waiting());
    int frames = 0;
    // The limit keeps a routine that never ends from hanging the test. The check after the loop
    // then reports it.
    while (carrier.IsAlive() && frames < 20) {
        Routines().Update();
        ++frames;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "waited"}));
    EXPECT_LT(frames, 20);
    // The first update runs nothing, the second writes "start", and 0.5 s at 0.25 s per frame
    // takes at least two more.
    EXPECT_GE(frames, 4);
}

TEST_F(Misc, LifetimesCountDownByFrameTimeAndDestroyOnePassAfterReachingZero) {
    struct Case {
        float lifeTime;
        int destroyedInCall;
    };
    // The time is tested before it is reduced. 0.5 becomes 0.25, then 0, and the third call
    // destroys the entity; 0.3 becomes 0.05, then -0.2, and also needs three. Zero and negative
    // values end in the first call.
    for (const Case c : {Case{0.5f, 3}, Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.3f, 3}}) {
        Entity e = world->CreateEntity();
        e.AddComponent(kel::DestroyLaterComp{c.lifeTime});
        int call = 0;
        while (e.IsAlive() && call < 10) {
            ++call;
            Destroyer().LateUpdate();
        }
        EXPECT_EQ(call, c.destroyedInCall) << "lifeTime " << c.lifeTime;
    }
}

// Adds scene objects to the fixture. Marked creates an object that the next binding gives an
// entity, and EntityOf reads that entity afterwards.
class MiscScene : public Misc {
protected:
    engine::GameObject& Marked(const std::string& name) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<kel::GameObjectEntity>();
        return go;
    }
    static Entity EntityOf(engine::GameObject& go) {
        return go.GetComponent<kel::GameObjectEntity>()->entity;
    }
};

TEST_F(MiscScene, APartnerDeathDestroysTheEntityAndItsObjectInTheNextPass) {
    engine::GameObject& b = Marked("b");  // refers to a marker bound after it in the same batch
    engine::GameObject& a = Marked("a");
    b.AddComponent<kel::DestroyTogetherSerialized>().entity = *a.GetComponent<kel::GameObjectEntity>();
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    // The reference is resolved although the other object comes later in the batch, so entities
    // must be assigned before references are read.
    ASSERT_EQ(EntityOf(b).GetComponent<kel::DestroyTogetherComp>().entity, EntityOf(a));

    Destroyer().LateUpdate();
    // A living partner changes nothing, however many passes run.
    EXPECT_TRUE(EntityOf(b).IsAlive());
    EntityOf(a).Destroy();
    // The handle is copied before the pass, so the check afterwards does not depend on an object
    // that is being destroyed.
    Entity eb = EntityOf(b);
    Destroyer().LateUpdate();
    EXPECT_FALSE(eb.IsAlive());
    // The object is marked for destruction, and it can still be asked about that here.
    EXPECT_TRUE(b.IsDestroyRequested());
}

// Lifetimes have to be handled before partners within LateUpdate. In the other order the second
// entity would outlive the first by one pass.
TEST_F(MiscScene, APartnerEndingItsLifetimeInTheSameCallCountsAsDead) {
    Entity a = world->CreateEntity();
    a.AddComponent(kel::DestroyLaterComp{0.0f});
    Entity b = world->CreateEntity();
    b.AddComponent(kel::DestroyTogetherComp{a});
    Destroyer().LateUpdate();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
}

// The view of a camera at the origin looking along +z: |x| <= 5, |y| <= 5, 0.3 <= z <= 100.
bool BoxView(kel::ViewPlanes& out) {
    out[0] = {{1, 0, 0}, 5};
    out[1] = {{-1, 0, 0}, 5};
    out[2] = {{0, 1, 0}, 5};
    out[3] = {{0, -1, 0}, 5};
    // The distance is negative because this plane does not contain the origin: z - 0.3 >= 0 means
    // z >= 0.3.
    out[4] = {{0, 0, 1}, -0.3f};
    out[5] = {{0, 0, -1}, 100};
    return true;
}

TEST_F(MiscScene, ABoxIsDestroyedOnlyOnceWhollyOutOfView) {
    engine::GameObject& go = Marked("leaving");
    go.AddComponent<kel::DestroyOutOfScreenCompSerialized>().component.boundSize = glm::vec3(2, 2, 2);
    go.GetTransform().SetPosition({0, 0, 10});
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    Entity e = EntityOf(go);

    Destroyer().LateUpdate();  // no camera yet: nothing to leave
    EXPECT_TRUE(e.IsAlive());
    kel::MainCameraView::SetSource(&BoxView);
    // The box is 2 wide, so it reaches 1 to each side of its centre. At x = 5.99 its left edge is
    // at 4.99, still inside the limit of 5; at 6.01 the edge is at 5.01 and the whole box is
    // outside.
    for (float x : {0.0f, 5.5f, 5.99f}) {
        go.GetTransform().SetPosition({x, 0, 10});
        Destroyer().LateUpdate();
        EXPECT_TRUE(e.IsAlive()) << "x " << x;
    }
    go.GetTransform().SetPosition({6.01f, 0, 10});
    Destroyer().LateUpdate();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_TRUE(go.IsDestroyRequested());
}

// The fixture has cleared the source, so the planes must come from the camera object created here.
// It stands at the origin and looks along +z.
TEST_F(MiscScene, WithoutASourceTheMainCameraGivesTheView) {
    engine::RegisterRenderComponents();
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.fieldOfView = 60;
    engine::GameObject& go = Marked("dog");
    go.AddComponent<kel::DestroyOutOfScreenCompSerialized>().component.boundSize = glm::vec3(1);
    go.GetTransform().SetPosition({0, 0, 10});  // straight ahead of the camera
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    const Entity e = EntityOf(go);
    Destroyer().LateUpdate();
    EXPECT_TRUE(e.IsAlive());
    go.GetTransform().SetPosition({0, 0, -10});  // behind it
    Destroyer().LateUpdate();
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(MiscScene, DetachingKeepsTheWorldPoseAndRemembersTheParent) {
    engine::GameObject& parent = engine::GameObject::Create("parent");
    parent.GetTransform().SetPosition({1, 2, 3});
    // The turned and shifted parent makes the local and world poses differ: the child's local (0,
    // 0, 2) lies at (3, 2, 3) in the world. With an unturned parent at the origin, a wrong detach
    // could pass unnoticed.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    engine::GameObject& child = Marked("child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({0, 0, 2});
    auto& edited = child.AddComponent<kel::DetachAndFollowParentSerialized>();
    edited.component.destroyIfParentIsNull = true;
    edited.component.destroyDelayTimer = kel::Timer(1.5f);
    // The world pose is read before the binding, because the binding is what detaches the child.
    const glm::vec3 worldPos = child.GetTransform().GetPosition();
    const glm::quat worldRot = child.GetTransform().GetRotation();

    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    EXPECT_EQ(child.GetTransform().GetParent(), nullptr);
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), worldPos), 0, 1e-5);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(child.GetTransform().GetRotation(), worldRot)), 1, 1e-5);
    const auto& c = EntityOf(child).GetComponent<kel::DetachAndFollowParentComp>();
    EXPECT_EQ(c.parentTransform.Get(), &parent.GetTransform());
    // The offset from the former parent is kept in the parent's space, not as the world position.
    EXPECT_EQ(c.localPos, glm::vec3(0, 0, 2));
    EXPECT_TRUE(c.destroyIfParentIsNull);
    EXPECT_FLOAT_EQ(c.destroyDelayTimer.duration, 1.5f);
}

}  // namespace
