/*
 * Checks the developer cheats twice: inside a running level, and on CheatManager alone with a
 * small test type. Adding an object runs the callback registered for its type, which fills a
 * CheatObject with fields, triggers and methods; a key then sets the matching triggers and calls
 * the matching methods. The manager's state is static and shared between tests, so the registry
 * tests call Init and set enabled themselves before adding anything, and switch it off at the end.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "devtools/CheatManager.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/input/Input.h"

namespace game_test {
namespace {

class DevCheatTest : public GameTest {
protected:
    // The flag is what separates the two fixtures: with true the level registers its cheats, with
    // the default it registers none.
    DevCheatTest() : GameTest(true) {}
    // The query names no component, so it counts every entity it visits and not just the dogs.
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
    engine::Input::Instance().PressKey(key);
    host.RunFrame();
    engine::Input::Instance().Reset();
}

TEST_F(DevCheatTest, RegistersTheControllerItsStateAndTheLevelEndTriggers) {
    Start("TestLevel1");
    bool controller = false, state = false, triggers = false;
    for (const kel::CheatObject& o : kel::CheatManager::scannedObjects) {
        // The sizes are exact, so a newly marked field, trigger or method in one of these types
        // fails here until the numbers are updated.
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
    // The key goes straight to the manager, in lower case here and upper case below. It only
    // requests the change; the level acts on it during the following frame.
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
    // Failing leaves the three dogs on the board, unlike completing, which clears them.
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
    // The new object has a GameObjectEntity but no entity yet. The key binds it, giving exactly
    // one more entity; a second press finds it already bound and adds none.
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

// The registry on its own, over a type of the test's: what is recorded depends on the marks and on full
// scanning, and only in development mode.
struct Probe {
    int count = 0;
    bool armed = false;
    int calls = 0;
    int lastArgument = -1;
};
struct Unlisted {
    int value = 0;
};

TEST(CheatManagerTest, RecordsMarkedMembersOrEveryFieldWhenScanningAll) {
    // The readers capture the probe by reference, so they return its present values and must not
    // be called once it is gone.
    kel::CheatManager::RegisterType<Probe>("Probe", [](Probe& p, bool scanAll, kel::CheatObject& out) {
        if (scanAll) {
            out.trackedFields.push_back({"count", [&p] { return nlohmann::json(p.count); }});
            out.trackedFields.push_back({"armed", [&p] { return nlohmann::json(p.armed); }});
        }
    });
    kel::CheatManager::Init();
    kel::CheatManager::enabled = true;
    Probe probe;
    Unlisted unlisted;
    // The callback records nothing without scanAll, and an empty record is not listed. Unlisted
    // has no callback at all, so even a full scan finds nothing for it.
    kel::CheatManager::Add(probe, false);
    kel::CheatManager::Add(unlisted, true);
    EXPECT_TRUE(kel::CheatManager::scannedObjects.empty()) << "nothing marked, nothing known";
    kel::CheatManager::Add(probe, true);
    kel::CheatManager::Add(probe, true);
    ASSERT_EQ(kel::CheatManager::scannedObjects.size(), 2u) << "twice registered, twice listed";
    EXPECT_EQ(kel::CheatManager::scannedObjects[0].trackedFields.size(), 2u);
    probe.count = 5;
    // Count was changed to 5 after the object was added, so a value copied at that time would
    // still read 0.
    EXPECT_EQ(kel::CheatManager::scannedObjects[1].trackedFields[0].read(), nlohmann::json(5));

    kel::CheatManager::enabled = false;
    // Init empties the list of the two earlier entries but keeps the registration made before it;
    // only the cleared flag stops the next Add.
    kel::CheatManager::Init();
    kel::CheatManager::Add(probe, true);
    EXPECT_TRUE(kel::CheatManager::scannedObjects.empty()) << "a device records nothing";
}

TEST(CheatManagerTest, AKeyArmsItsTriggersAndCallsItsMethodsWithTheirStartingValues) {
    kel::CheatManager::RegisterType<Probe>("Probe", [](Probe& p, bool, kel::CheatObject& out) {
        // The trigger keeps a pointer into the probe and shares T with the method below, so T
        // counts as two actions and B as one.
        out.triggers.push_back({"armed", {'T'}, &p.armed, false});
        kel::CheatObject::Method m;
        m.methodInfo = "Bump";
        m.shortCut = {'B', 'T'};
        m.parameterInfos = {"by"};
        m.parameterValues = {nlohmann::json(3)};
        m.invoke = [&p](const std::vector<nlohmann::json>& args) {
            ++p.calls;
            p.lastArgument = args.at(0).get<int>();
        };
        out.trackedMethods.push_back(std::move(m));
    });
    kel::CheatManager::Init();
    kel::CheatManager::enabled = true;
    Probe probe;
    kel::CheatManager::Add(probe, false);
    EXPECT_EQ(kel::CheatManager::OnKey('b'), 1);
    EXPECT_FALSE(probe.armed);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.lastArgument, 3);
    EXPECT_EQ(kel::CheatManager::OnKey('T'), 2);
    EXPECT_TRUE(probe.armed);
    EXPECT_TRUE(kel::CheatManager::scannedObjects[0].triggers[0].sendTrigger);
    EXPECT_EQ(kel::CheatManager::OnKey('x'), 0);
    // The entry is found by the object's address and has to go before the probe does, as it holds
    // pointers into it.
    kel::CheatManager::Remove(&probe);
    EXPECT_TRUE(kel::CheatManager::scannedObjects.empty());
    kel::CheatManager::enabled = false;
}

}  // namespace
}  // namespace game_test
