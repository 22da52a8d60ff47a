#include <gtest/gtest.h>

#include "GameFixture.h"
#include "devtools/CheatManager.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/input/Input.h"

namespace game_test {
namespace {

class DevCheatTest : public GameTest {
protected:
    DevCheatTest() : GameTest(true) {}
    int Entities() {
        int n = 0;
        kel::Q(World()).For([&](kel::Entity) { ++n; });
        return n;
    }
};
class DeviceCheatTest : public GameTest {};

// The level reads the keyboard from the window's input; the host here retires only its own, so each
// press is cleared after the frame that should have seen it.
void PressKeyForOneFrame(game::GameHost& host, char key) {
    engine::Input::Main().PressKey(key);
    host.RunFrame();
    engine::Input::Main().Reset();
}

TEST_F(DevCheatTest, RegistersTheControllerItsStateAndTheLevelEndTriggers) {
    Start("TestLevel1");
    bool controller = false, state = false, triggers = false;
    for (const kel::CheatObject& o : kel::CheatManager::scannedObjects) {
        if (o.typeName == "LevelController")
            controller = o.trackedMethods.size() == 1 && o.trackedFields.empty();
        if (o.typeName == "LevelState") state = o.trackedFields.size() == 3;
        if (o.typeName == "LevelEndDetectionSystem")
            triggers = o.triggers.size() == 2 && o.trackedFields.empty();
    }
    EXPECT_TRUE(controller);
    EXPECT_TRUE(state);
    EXPECT_TRUE(triggers);
}

TEST_F(DevCheatTest, KeyCCompletesKeyFFails) {
    Start("TestLevel1");
    EXPECT_GT(kel::CheatManager::OnKey('c'), 0);
    host->RunFrame();
    EXPECT_EQ(DogCount(), 0);
    EXPECT_EQ(State().state, game::GameState::LevelComplete);

    Start("TestLevel1");
    kel::CheatManager::OnKey('F');
    host->RunFrame();
    EXPECT_EQ(State().state, game::GameState::LevelFailed);
}

TEST_F(DevCheatTest, KeysPressedInTheWindowReachTheCheats) {
    Start("TestLevel1");
    ASSERT_GT(DogCount(), 0);
    PressKeyForOneFrame(*host, 'C');
    EXPECT_EQ(DogCount(), 0);
    EXPECT_EQ(State().state, game::GameState::LevelComplete);

    Start("TestLevel1");
    PressKeyForOneFrame(*host, 'F');
    EXPECT_EQ(State().state, game::GameState::LevelFailed);
    EXPECT_EQ(DogCount(), 3);

    // A key with no cheat on it does nothing.
    Start("TestLevel1");
    PressKeyForOneFrame(*host, 'Q');
    EXPECT_EQ(DogCount(), 3);
    EXPECT_EQ(State().state, game::GameState::Game);
}

TEST_F(DevCheatTest, KeyLBindsObjectsSpawnedSinceTheLastBindingOnce) {
    Start("TestLevel1");
    const int before = Entities();
    engine::GameObject& spawned = engine::GameObject::Create("Spawned");
    spawned.AddComponent<kel::GameObjectEntity>();
    kel::CheatManager::OnKey('L');
    EXPECT_EQ(Entities(), before + 1);
    EXPECT_TRUE(spawned.GetComponent<kel::GameObjectEntity>()->entity.IsAlive());
    kel::CheatManager::OnKey('L');
    EXPECT_EQ(Entities(), before + 1);
}

TEST_F(DeviceCheatTest, OutsideDevelopmentModeNothingIsRegisteredAndKeysDoNothing) {
    Start("TestLevel1");
    EXPECT_TRUE(kel::CheatManager::scannedObjects.empty());
    EXPECT_EQ(kel::CheatManager::OnKey('C'), 0);
    host->RunFrame();
    EXPECT_EQ(DogCount(), 3);
}

TEST_F(DeviceCheatTest, OutsideDevelopmentModeWindowKeysDoNothing) {
    Start("TestLevel1");
    PressKeyForOneFrame(*host, 'C');
    PressKeyForOneFrame(*host, 'F');
    EXPECT_EQ(DogCount(), 3);
    EXPECT_EQ(State().state, game::GameState::Game);
}

}  // namespace
}  // namespace game_test
