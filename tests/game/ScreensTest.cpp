#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/SettingsSystem.h"

namespace game_test {
namespace {

using game::DogMoveComp;
using game::MoveComp;

class ScreensTest : public AnalyticsGameTest {
protected:
    engine::GameObject& Widget(const std::string& root, const std::string& path) {
        engine::GameObject* r = engine::GameObject::Find(root);
        if (r == nullptr) throw std::out_of_range("no " + root);
        engine::Transform* t = r->GetTransform().Find(path);
        if (t == nullptr) throw std::out_of_range("no " + root + "/" + path);
        return t->GetGameObject();
    }
    void Click(const std::string& root, const std::string& path) {
        Widget(root, path).GetComponent<engine::ButtonComponent>()->Click();
    }
    glm::vec4 IconColor(const std::string& button) {
        return Widget("Settings", "Panel/" + button + "/Icon").GetComponent<engine::ImageComponent>()->color;
    }
    glm::vec4 Enabled() { return {0.45f, 0.95f, 0.45f, 1}; }
    glm::vec4 Disabled() { return {0.55f, 0.55f, 0.55f, 1}; }
};

TEST_F(ScreensTest, HudShowsTheLevelNumber) {
    flow.current = 7;
    Start("TestLevel1");
    EXPECT_EQ(Widget("Level", "HUD/LevelText").GetComponent<engine::TextComponent>()->text, "Level 7");
    flow.current = 0;
    Start("TestLevel1");
    EXPECT_EQ(Widget("Level", "HUD/LevelText").GetComponent<engine::TextComponent>()->text, "Level 0");
}

TEST_F(ScreensTest, PauseFreezesTheGameButNotTheInterface) {
    Start("TestLevel1");
    TapDog("Dog (2)");
    kel::Entity walker = Dog("Dog (2)");
    ASSERT_TRUE(walker.HasComponent<DogMoveComp>());

    Click("Level", "Settings/SettingsButton");
    host->RunFrame();
    ASSERT_TRUE(State().paused);
    const float speed = walker.GetComponent<MoveComp>().speed;
    TapDog("Dog (1)");
    host->RunFrames(10);
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<DogMoveComp>());
    EXPECT_EQ(walker.GetComponent<MoveComp>().speed, speed) << "no dog is accelerated while paused";

    Click("Level", "HUD/RestartButton");
    host->RunFrame();
    EXPECT_EQ(flow.reloads, 1) << "the HUD restart works while paused";

    Click("Level", "Settings/SettingsButton");
    host->RunFrame();
    EXPECT_FALSE(State().paused);
    host->RunFrame();
    EXPECT_GT(walker.GetComponent<MoveComp>().speed, speed);
}

TEST_F(ScreensTest, PausedTimeDoesNotCountTowardsTheEndScreen) {
    Start("TestLevel1");
    for (const char* d : {"Dog (0)", "Dog (1)", "Dog (2)"}) Dog(d).Destroy();
    host->RunFrame();
    ASSERT_EQ(State().state, game::GameState::LevelComplete);
    Click("Level", "Settings/SettingsButton");
    host->RunFrames(90);
    EXPECT_EQ(FindRoot("LevelComplete(Clone)"), nullptr);
    Click("Level", "Settings/SettingsButton");
    EXPECT_TRUE(host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 40));
}

TEST_F(ScreensTest, SwitchesChangeOnlyWhileThePanelIsOpenAndPersistAcrossARestart) {
    Start("TestLevel1");
    EXPECT_EQ(IconColor("VibrationButton"), Enabled());
    EXPECT_EQ(IconColor("SoundButton"), Enabled());
    Click("Level", "Settings/Panel/VibrationButton");
    host->RunFrame();
    EXPECT_TRUE(game::SettingsSystem::VibrationOn().V()) << "closed panel: nothing changes";

    Click("Level", "Settings/SettingsButton");
    host->RunFrame();
    Click("Level", "Settings/Panel/VibrationButton");
    host->RunFrame();
    EXPECT_FALSE(game::SettingsSystem::VibrationOn().V());
    EXPECT_EQ(IconColor("VibrationButton"), Disabled());
    EXPECT_EQ(IconColor("SoundButton"), Enabled());

    // The program quits (the save is written) and starts again over the same data folder.
    host->Engine().NotifyQuit();
    host.reset();
    Start("TestLevel1");
    EXPECT_FALSE(game::SettingsSystem::VibrationOn().V());
    EXPECT_TRUE(game::SettingsSystem::SoundOn().V());
    EXPECT_EQ(IconColor("VibrationButton"), Disabled());
    EXPECT_EQ(IconColor("SoundButton"), Enabled());
}

TEST_F(ScreensTest, ContinueReportsAndLoadsTheNextLevelRestartReportsAndReloads) {
    flow.current = 3;
    flow.lastUnlocked = 3;
    Start("TestLevelEmpty");
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 120));
    host->RunFrame();
    events.clear();
    Click("LevelComplete(Clone)", "Card/Button");
    host->RunFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string("level_completed_common"), 3));
    EXPECT_EQ(flow.loads, std::vector<int>{4});

    Start("TestLevel1");
    Controller().sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelFailed(Clone)") != nullptr; }, 120));
    host->RunFrame();
    events.clear();
    Click("LevelFailed(Clone)", "Card/Button");
    host->RunFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string("level_failed_common"), 3));
    EXPECT_EQ(flow.reloads, 1);
}

}  // namespace
}  // namespace game_test
