#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/World.h"
#include "engine/GameObject.h"
#include "game/dogs/DogComponents.h"
#include "game/host/GameHost.h"
#include "game/level/LevelController.h"
#include "game/level/SceneFlow.h"

namespace game_test {

// Level numbers and loads as the tests want them, with every call recorded.
class FakeSceneFlow final : public game::ISceneFlow {
public:
    int current = 0;
    int lastUnlocked = 1;
    std::vector<int> loads;
    int reloads = 0;
    int CurrentLevelNo() override { return current; }
    int LastUnlockedLevel() override { return lastUnlocked; }
    void SetLastUnlockedLevel(int value) override { lastUnlocked = value; }
    void LoadLevel(int levelNo) override { loads.push_back(levelNo); }
    void ReloadScene() override { ++reloads; }
};

std::string SourceDir();
std::string TestLevel(const std::string& name);  // absolute path of tests/data/game/<name>.json

// A null-mode game over a fresh data folder, with the fake scene flow installed.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(bool developmentMode = false);
    ~GameTest() override;

    void Start(const std::string& levelName);
    game::LevelController& Controller();
    kel::World& World() { return *Controller().world; }
    game::LevelState& State() { return Controller().State(); }

    // The dogs' entities and objects, by object name ("Dog (0)").
    kel::Entity Dog(const std::string& name);
    engine::GameObject& DogObject(const std::string& name);
    int DogCount();
    glm::vec2 ScreenPointOf(const std::string& dogName);
    void TapDog(const std::string& dogName);
    // Runs frames until the dog has no movement component left (or the frame limit).
    bool RunUntilResting(const std::string& dogName, int maxFrames = 600);
    engine::GameObject* FindRoot(const std::string& name);

    std::filesystem::path dataDir;
    FakeSceneFlow flow;
    engine::Input input;
    std::unique_ptr<game::GameHost> host;
    bool dev;
};

// A GameTest that records the level analytics events, (name, level number) in the order sent.
class AnalyticsGameTest : public GameTest {
protected:
    AnalyticsGameTest();
    ~AnalyticsGameTest() override;

    std::vector<std::pair<std::string, int>> events;
};

}  // namespace game_test
