#include <string>
#include <vector>

#include "UIFixture.h"
#include "ecs/Tag.h"
#include "ecs_bridge/EntityAccessors.h"
#include "engine/LoadError.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroyComps.h"
#include "misc/DestroySystem.h"

using namespace ui_test;
using kel::Entity;

namespace {

// Records the clicks that reach it, as a game system would react to them.
class ClickWatcher : public kel::SystemBase {
public:
    std::vector<Entity> clickedButtons;
    void Update() {
        Q().For<kel::ClickedComp>([this](kel::ClickedComp& c) { clickedButtons.push_back(c.buttonEntity); });
    }
};

std::vector<std::int64_t> routineFrames;

kel::StepSequence CountFrames(int steps) {
    for (int i = 0; i < steps; ++i) {
        routineFrames.push_back(engine::Time::FrameCount());
        co_yield nullptr;
    }
}

// Drives the systems the way a level controller does, from the engine's frame callbacks.
class Driver : public engine::Component {
public:
    kel::SystemManager* systems = nullptr;
    void Update() override {
        systems->Get<kel::UISystem>().Update();
        systems->Get<ClickWatcher>().Update();
        systems->Get<kel::CoroutineSystem>().Update();
    }
    void LateUpdate() override {
        systems->Get<kel::UISystem>().LateUpdate();
        systems->Get<kel::DestroySystem>().LateUpdate();
    }
};

class SampleScene : public UITest {
protected:
    SampleScene() : UITest(std::string(PAWPATH_SOURCE_DIR) + "/tests/data") {
        engine::RegisterComponent<Driver>("Driver");
    }
};

TEST_F(SampleScene, MarkedObjectsBindAClickReachesASystemAndARoutineRunsOverFrames) {
    engine::SceneManager::LoadScene("scenes/ui_sample.json");
    EXPECT_EQ(kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world), 3);
    engine::GameObject& dogA = *engine::GameObject::Find("Dog A");
    engine::GameObject& dogB = *engine::GameObject::Find("Dog B");
    engine::GameObject& play = *engine::GameObject::Find("Play");
    const Entity a = EntityOf(dogA);
    const Entity b = EntityOf(dogB);
    const Entity button = EntityOf(play);
    EXPECT_EQ(a.GetComponent<kel::DestroyTogetherComp>().entity, b);
    int dogs = 0;
    world->Q(kel::Tag::Hash("dog")).For([&](Entity) { ++dogs; });
    EXPECT_EQ(dogs, 2);
    EXPECT_EQ(kel::GetTransform(button)->GetParent(), &engine::GameObject::Find("Canvas")->GetTransform());
    // A widget object's transform is its rectangle transform.
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(kel::GetTransform(button)), nullptr);

    engine::GameObject::Create("Level").AddComponent<Driver>().systems = systems.get();
    routineFrames.clear();
    kel::StartCoroutine(systems->Get<kel::UISystem>(), CountFrames(3));
    auto& watcher = systems->Get<ClickWatcher>();

    engine.RunFrame();
    play.GetComponent<engine::ButtonComponent>()->Click();  // a scripted click between frames
    engine.RunFrame();
    // The button and its extra receiver saw it; the events are gone after the frame.
    ASSERT_EQ(watcher.clickedButtons.size(), 2u);
    EXPECT_EQ(watcher.clickedButtons[0], button);
    EXPECT_EQ(watcher.clickedButtons[1], button);
    EXPECT_FALSE(button.HasComponent<kel::ClickedComp>());
    // The spawner cloned the coin template and bound it in the frame of the click.
    engine::GameObject* coin = engine::GameObject::Find("Coin(Clone)");
    ASSERT_NE(coin, nullptr);
    const Entity coinEntity = EntityOf(*coin);
    EXPECT_TRUE(coinEntity.HasComponent<kel::DestroyLaterComp>());

    for (int i = 0; i < 3; ++i) engine.RunFrame();
    // Frames 2, 3 and 4 (the first update only moved the carrier onto the routine).
    EXPECT_EQ(routineFrames, (std::vector<std::int64_t>{2, 3, 4}));

    // State change shown by the sprite swapper.
    button.GetComponent<kel::UIStateComp>().state = 0;
    button.AddComponent(kel::UIStateChangedComp{});
    engine.RunFrame();
    EXPECT_EQ(play.GetComponent<engine::ImageComponent>()->sprite, "ui/on.png");

    // The coin's half second runs out; partner rule takes Dog A with Dog B.
    engine::Ref<engine::GameObject> coinRef(*coin);
    b.Destroy();
    for (int i = 0; i < 40; ++i) engine.RunFrame();
    EXPECT_FALSE(coinEntity.IsAlive());
    EXPECT_FALSE(coinRef);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(engine::GameObject::Find("Dog A"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Dog B"), nullptr);
}

TEST_F(SampleScene, ABrokenReferenceIsALoadErrorNamingTheFileAndPlace) {
    try {
        engine::SceneManager::LoadScene("scenes/broken_ref.json");
        FAIL() << "loaded";
    } catch (const engine::LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("broken_ref.json"), std::string::npos) << what;
        EXPECT_NE(what.find("additionalEventReceivers"), std::string::npos) << what;
    }
    EXPECT_TRUE(kel::GameObjectEntity::SpawnedEntities().empty());
}

}  // namespace
