/*
 * Drives the game's interface on small test levels: the HUD, the settings panel with its pause and
 * switches, and the screens at the end of a level. A test loads a level with Start, presses a
 * widget found by root name and path, usually runs a frame, and then reads components, the game
 * state or the scene flow. The flow counts reloads and lists loads, and the board stays in place,
 * so a test can go on after a restart or continue button. Reported analytics gather in events,
 * which tests clear before the press they want to judge.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetDrawItem.h"
#include "game/dogs/Vibration.h"
#include "game/level/GameConstants.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/SettingsSystem.h"

namespace game_test {
namespace {

using game::DogMoveComp;
using game::MoveComp;

class ScreensTest : public AnalyticsGameTest {
protected:
    // Throws instead of returning null, so a renamed or missing widget ends the test with the path
    // that was not found.
    engine::GameObject& Widget(const std::string& root, const std::string& path) {
        engine::GameObject* r = engine::GameObject::Find(root);
        if (r == nullptr) throw std::out_of_range("no " + root);
        engine::Transform* t = r->GetTransform().Find(path);
        if (t == nullptr) throw std::out_of_range("no " + root + "/" + path);
        return t->GetGameObject();
    }
    engine::UIRect ScreenRect(const std::string& root, const std::string& path) {
        // The cast is to a reference, so an object without a RectTransform throws std::bad_cast
        // rather than giving an empty rectangle.
        return dynamic_cast<engine::RectTransform&>(Widget(root, path).GetTransform()).ScreenRect();
    }
    // A press and release at the widget's centre, through the pointer events.
    void TapWidget(const std::string& root, const std::string& path) {
        const engine::UIRect r = ScreenRect(root, path);
        host->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    // Calls the button directly, past layout and hit testing, so it also works on a widget that is
    // hidden or scaled to nothing. Use TapWidget where it matters that the player can reach the
    // button.
    void Click(const std::string& root, const std::string& path) {
        Widget(root, path).GetComponent<engine::ButtonComponent>()->Click();
    }
    // An empty board of level `levelNo`, the last unlocked one, with its complete screen up and the events
    // seen so far cleared.
    bool OpenCompleteScreen(int levelNo) {
        flow.current = levelNo;
        flow.lastUnlocked = levelNo;
        Start("TestLevelEmpty");
        // The screen comes some time after the board is found empty, hence a wait of up to 120
        // frames. False means it never came, and callers assert on that before they touch its
        // buttons.
        if (!host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 120)) return false;
        host->RunFrame();
        events.clear();
        return true;
    }
    // Pixels per unit the panel's title is drawn at (0 when it is not drawn).
    float TitleScale() {
        for (const engine::WidgetDrawItem& item : host->Widgets().BuildDrawList())
            if (item.text != nullptr && item.text->text == "Settings") return item.scaleFactor;
        return 0.0f;
    }
    engine::AnimatorStateInfo PanelState() {
        return Widget("Level", "Settings")
            .GetComponent<engine::AnimatorComponent>()
            ->GetCurrentAnimatorStateInfo();
    }
    // Starts at the Settings object itself and not at Level, so the path is shorter than the one
    // the clicks use for the same button.
    glm::vec4 IconColor(const std::string& button) {
        return Widget("Settings", "Panel/" + button + "/Icon").GetComponent<engine::ImageComponent>()->color;
    }
    // The tests compare these two colours exactly with the icon's, so they must change together
    // with the colours the settings screen sets.
    glm::vec4 Enabled() { return {0.45f, 0.95f, 0.45f, 1}; }
    glm::vec4 Disabled() { return {0.55f, 0.55f, 0.55f, 1}; }
};

TEST_F(ScreensTest, HudShowsTheLevelNumber) {
    flow.current = 7;
    Start("TestLevel1");
    EXPECT_EQ(Widget("Level", "HUD/LevelText").GetComponent<engine::TextComponent>()->text, "Level 7");
    // Level 0 must appear as it is, neither left blank nor shifted to 1.
    flow.current = 0;
    Start("TestLevel1");
    EXPECT_EQ(Widget("Level", "HUD/LevelText").GetComponent<engine::TextComponent>()->text, "Level 0");
}

TEST_F(ScreensTest, PauseFreezesTheGameButNotTheInterface) {
    Start("TestLevel1");
    TapDog("Dog (2)");
    kel::Entity walker = Dog("Dog (2)");
    ASSERT_TRUE(walker.HasComponent<DogMoveComp>());

    std::vector<bool> pauses;
    // Notes the pause changes in order. The final comparison with {true, false} also shows that
    // the restart click in between raised none.
    World().GetInjection<game::LevelEvents>()->onPause.Add([&](bool paused) { pauses.push_back(paused); });

    // The frame of the click already skips the game systems.
    const float speed = walker.GetComponent<MoveComp>().speed;
    Click("Level", "Settings/SettingsButton");
    host->RunFrame();
    ASSERT_TRUE(State().paused);
    EXPECT_EQ(walker.GetComponent<MoveComp>().speed, speed);
    const glm::vec3 pausedAt = DogObject("Dog (2)").GetTransform().GetPosition();
    // A tap during the pause must not start a dog; the missing DogMoveComp after ten frames shows
    // that it was not kept for later frames either.
    TapDog("Dog (1)");
    host->RunFrames(10);
    EXPECT_FALSE(Dog("Dog (1)").HasComponent<DogMoveComp>());
    EXPECT_EQ(walker.GetComponent<MoveComp>().speed, speed) << "no dog is accelerated while paused";
    EXPECT_NE(DogObject("Dog (2)").GetTransform().GetPosition(), pausedAt)
        << "the physics goes on: the walker keeps its last velocity";

    // Clears earlier reports, so the empty list below speaks for the restart click alone.
    events.clear();
    Click("Level", "HUD/RestartButton");
    host->RunFrame();
    EXPECT_EQ(flow.reloads, 1) << "the HUD restart works while paused";
    EXPECT_TRUE(events.empty()) << "and reports nothing";

    Click("Level", "Settings/SettingsButton");
    host->RunFrame();
    EXPECT_FALSE(State().paused);
    // The frame of the click ends the pause; one more lets the movement systems run, so the walker
    // can gain speed again.
    host->RunFrame();
    EXPECT_GT(walker.GetComponent<MoveComp>().speed, speed);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(ScreensTest, PausedTimeDoesNotCountTowardsTheEndScreen) {
    Start("TestLevel1");
    // Destroying the dogs empties the board, which completes the level without playing it.
    for (const char* d : {"Dog (0)", "Dog (1)", "Dog (2)"}) Dog(d).Destroy();
    host->RunFrame();
    ASSERT_EQ(State().state, game::GameState::LevelComplete);
    Click("Level", "Settings/SettingsButton");
    // 90 paused frames are far more than the 40 allowed after the pause below. If paused time
    // counted, the screen would already be up here.
    host->RunFrames(90);
    EXPECT_EQ(FindRoot("LevelComplete(Clone)"), nullptr);
    Click("Level", "Settings/SettingsButton");
    EXPECT_TRUE(host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 40));
}

TEST_F(ScreensTest, SwitchesChangeOnlyWhileThePanelIsOpenAndPersistAcrossARestart) {
    Start("TestLevel1");
    EXPECT_EQ(IconColor("VibrationButton"), Enabled());
    EXPECT_EQ(IconColor("SoundButton"), Enabled());
    // Click reaches the button although the closed panel is scaled to nothing, so it is the switch
    // itself that must refuse the change.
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
    // Read by a new host over the same folder, so the value comes from the save. Sound, never
    // switched, must still be on.
    EXPECT_FALSE(game::SettingsSystem::VibrationOn().V());
    EXPECT_TRUE(game::SettingsSystem::SoundOn().V());
    EXPECT_EQ(IconColor("VibrationButton"), Disabled());
    EXPECT_EQ(IconColor("SoundButton"), Enabled());
}

// The panel starts scaled to nothing; once revealed its switches must be laid out inside it and answer taps.
TEST_F(ScreensTest, TheRevealedPanelShowsItsSwitchesInsideItAndTheyAnswerTaps) {
    Start("TestLevel1");
    // The second round shows that a hidden panel can open again. Sound goes from on to off in the
    // first round and back to on in the second, which is why the checks compare with the value
    // before the tap.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TapWidget("Level", "Settings/SettingsButton");
        // Its words grow with it.
        host->RunFrame();
        EXPECT_LT(TitleScale(), 0.6f);
        host->RunFrames(29);
        // 30 frames after the tap the panel has its full size. Being near 1 also proves that the
        // title is drawn, since TitleScale returns 0 when it finds none.
        EXPECT_NEAR(TitleScale(), 1.0f, 1e-4f);
        ASSERT_TRUE(State().paused);
        EXPECT_EQ(PanelState().fullPathHash, game::AnimC::StateHash::Base_Layer_SettingsReveal);
        const engine::UIRect panel = ScreenRect("Level", "Settings/Panel");
        // Without a real width the containment checks below would mean little, as children of a
        // panel scaled to nothing shrink with it.
        EXPECT_GT(panel.width, 400.0f);
        for (const char* child : {"Title", "VibrationButton", "VibrationButton/Icon", "SoundButton",
                                  "SoundButton/Label", "PolicyButton"}) {
            const engine::UIRect r = ScreenRect("Level", std::string("Settings/Panel/") + child);
            // Catches positions that are infinite or NaN, such as a division by a zero scale would
            // give.
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << child;
            EXPECT_GE(r.x, panel.x) << child;
            EXPECT_GE(r.y, panel.y) << child;
            EXPECT_LE(r.x + r.width, panel.x + panel.width) << child;
            EXPECT_LE(r.y + r.height, panel.y + panel.height) << child;
        }
        // The dim behind the open panel lets taps through to the HUD.
        TapWidget("Level", "HUD/RestartButton");
        // The reload count carries over between rounds, so it is 1 in the first and 2 in the
        // second.
        EXPECT_EQ(flow.reloads, round + 1);
        const bool before = game::SettingsSystem::SoundOn().V();
        TapWidget("Level", "Settings/Panel/SoundButton");
        EXPECT_NE(game::SettingsSystem::SoundOn().V(), before);
        EXPECT_EQ(IconColor("SoundButton"), before ? Disabled() : Enabled());
        TapWidget("Level", "Settings/SettingsButton");
        host->RunFrames(30);
        ASSERT_FALSE(State().paused);
        EXPECT_EQ(PanelState().fullPathHash, game::AnimC::StateHash::Base_Layer_SettingsHide);
        EXPECT_EQ(ScreenRect("Level", "Settings/Panel").width, 0.0f) << "hidden again";
    }
}

// Single haptics never reach the device here; repeating ones come every 0.1 s while vibration is on.
TEST_F(ScreensTest, RepeatingHapticsFollowTheVibrationSwitch) {
    Start("TestLevel1");
    // The counter is static and may already have grown in earlier tests, so the checks use
    // differences and not totals.
    const int start = game::Vibration::requested;
    for (int i = 0; i < 3; ++i) game::Vibration::PlayHaptic(game::HapticType::LightImpact);
    EXPECT_EQ(game::Vibration::requested, start);
    // 20 calls of 0.05 s make 1 s, and one haptic per 0.1 s gives 10. The tolerance of 1 leaves
    // room for whether the first call counts and for rounding in the summed time.
    for (int i = 0; i < 20; ++i) game::Vibration::PlayRepeatingHaptic(game::HapticType::LightImpact, 0.05f);
    EXPECT_NEAR(game::Vibration::requested - start, 10, 1);

    game::SettingsSystem::VibrationOn().V(false);
    const int off = game::Vibration::requested;
    for (int i = 0; i < 20; ++i) game::Vibration::PlayRepeatingHaptic(game::HapticType::LightImpact, 0.05f);
    EXPECT_EQ(game::Vibration::requested, off);
    // Turned on again so that the off state does not outlast this test.
    game::SettingsSystem::VibrationOn().V(true);
}

TEST_F(ScreensTest, ContinueReportsAndLoadsTheNextLevelRestartReportsAndReloads) {
    ASSERT_TRUE(OpenCompleteScreen(3));
    Click("LevelComplete(Clone)", "Card/Button");
    host->RunFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string("level_completed_common"), 3));
    // Level 3 is current, so continue asks for 3 + 1 = 4.
    EXPECT_EQ(flow.loads, std::vector<int>{4});

    // The flow only noted the load of level 4 and flow.current is still 3, so the failure below is
    // reported for level 3.
    Start("TestLevel1");
    // Asks the end detection for a failure directly, so no dog has to be played into one.
    Controller().sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelFailed(Clone)") != nullptr; }, 120));
    host->RunFrame();
    events.clear();
    Click("LevelFailed(Clone)", "Card/Button");
    host->RunFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(std::string("level_failed_common"), 3));
    // A total of 1 also shows that the continue button before it did not reload.
    EXPECT_EQ(flow.reloads, 1);
}

TEST_F(ScreensTest, TheCompleteScreenAlsoReplaysTheLevel) {
    ASSERT_TRUE(OpenCompleteScreen(2));
    TapWidget("LevelComplete(Clone)", "Card/RestartButton");
    ASSERT_EQ(events.size(), 1u);
    // Restarting from the complete screen is reported under the same event name as the failed
    // screen's button, although this level was completed. It reloads the level and asks for no
    // other.
    EXPECT_EQ(events[0], std::make_pair(std::string("level_failed_common"), 2));
    EXPECT_EQ(flow.reloads, 1);
    EXPECT_TRUE(flow.loads.empty());
}

}  // namespace
}  // namespace game_test
