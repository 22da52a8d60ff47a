/*
 * Runs levels in the test host and checks the fixed-step count a frame sees, the systems created
 * by the first frame, and restart and continue through the built-in scene flow. The tests call
 * Start first, step frames through the host, and then read the state, the controller's system map
 * or named scene objects. The fixed step length and the list of level scenes are static state that
 * outlives a test, so the first test sets the step back to its default and LevelRunTest empties
 * the list in its destructor.
 */
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "devtools/CheatManager.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/dogs/MoveSystem.h"
#include "game/dogs/TempSystem.h"
#include "game/level/KillDogSystem.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "game/screens/GameUISystem.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/SettingsSystem.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroySystem.h"
#include "tween/TweenSystem.h"
#include "ui/UISystem.h"

namespace game_test {
namespace {

class LevelControllerTest : public GameTest {};

TEST_F(LevelControllerTest, EachFrameSeesThePhysicsStepsThatRanBeforeIt) {
    Start("TestLevel1");
    // The default 0.02 s step at 60 frames a second: some frames run no step, others one.
    bool sawNone = false, sawOne = false;
    // Twelve frames of 1/60 s cover 0.2 s, which is about ten steps of 0.02 s, so roughly two of
    // the frames must run without a step. That is enough for both flags to become true.
    for (int i = 0; i < 12; ++i) {
        host->RunFrame();
        // The count is read from the state, because the controller's own counter is already back
        // at 0 once the frame is over.
        EXPECT_EQ(State().nFixedUpdateCall, engine::Time::FixedStepsThisFrame());
        EXPECT_EQ(Controller().fixedUpdateCounter, 0) << "cleared after the frame";
        sawNone = sawNone || State().nFixedUpdateCall == 0;
        sawOne = sawOne || State().nFixedUpdateCall == 1;
    }
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawOne);

    // A frame of 1/60 s holds 3.33 steps of 0.005 s, so a frame runs three or four and the lower
    // bound of 3 holds with the remainder carried along.
    engine::Time::SetFixedDeltaTime(0.005f);
    for (int i = 0; i < 4; ++i) {
        host->RunFrame();
        EXPECT_GE(State().nFixedUpdateCall, 3);
        EXPECT_EQ(State().nFixedUpdateCall, engine::Time::FixedStepsThisFrame());
    }
    // The step length is static, so without this line later tests in the same process would run
    // with 0.005 s.
    engine::Time::SetFixedDeltaTime(engine::Time::kDefaultFixedDeltaTime);
}

// Differs from the plain fixture in the true handed to GameTest's constructor.
class DevLevelControllerTest : public GameTest {
protected:
    DevLevelControllerTest() : GameTest(true) {}
};

TEST_F(DevLevelControllerTest, TheFirstFrameCreatesEverySystemAndLaterFramesNone) {
    Start("TestLevel1");
    const auto& made = Controller().sm->systems;
    const std::type_index firstFrame[] = {typeid(kel::UISystem),
                                          typeid(game::TempSystem),
                                          typeid(game::MoveSystem),
                                          typeid(game::KillDogSystem),
                                          typeid(game::LevelEndUISystem),
                                          typeid(kel::TweenSystem),
                                          typeid(kel::CoroutineSystem),
                                          typeid(kel::DestroySystem),
                                          typeid(game::SettingsSystem),
                                          typeid(game::GameUISystem),
                                          typeid(game::LevelEndDetectionSystem),
                                          typeid(game::ParticleSystem)};
    // This loop proves presence alone: a system missing from the list would not fail here. The
    // size comparison after 30 more frames is what catches systems created late.
    for (const std::type_index& t : firstFrame) EXPECT_TRUE(made.contains(t)) << t.name();
    // The size is copied now because made refers to the live map and would grow along with it.
    const std::size_t systems = made.size();
    // Counts afresh from the static scannedObjects at each call, so a second registration of the
    // same system would show up as 2.
    auto registrations = [] {
        int n = 0;
        for (const kel::CheatObject& o : kel::CheatManager::scannedObjects)
            n += o.typeName == "LevelEndDetectionSystem" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(registrations(), 1);
    host->RunFrames(30);
    EXPECT_EQ(Controller().sm->systems.size(), systems);
    EXPECT_EQ(registrations(), 1) << "each system is announced once";
}

// The built-in scene flow loads real scenes: the HUD restart reloads the board as it was, and continue on
// the complete screen opens the next level.
class LevelRunTest : public GameTest {
protected:
    // This body runs after GameTest's constructor, so the choice made here replaces a flow the
    // base constructor may have installed.
    LevelRunTest() { game::SceneFlow::Install(nullptr); }
    // The scene list is static; emptying it keeps the two test levels out of later tests.
    ~LevelRunTest() override { game::SceneFlow::SetLevelScenes({}); }
    void TapWidget(engine::GameObject& go) {
        // Taps the middle of the widget: a rect at x = 100 with width 40 is hit at 120. The cast
        // to a reference throws std::bad_cast when the object has no RectTransform, so the test
        // stops instead of tapping a wrong place.
        const engine::UIRect r = dynamic_cast<engine::RectTransform&>(go.GetTransform()).ScreenRect();
        host->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    // Looks the text up by name at each call, because a restart or a level change replaces the
    // objects and an earlier pointer would dangle.
    std::string LevelText() {
        return engine::GameObject::Find("Level")
            ->GetTransform()
            .Find("HUD/LevelText")
            ->GetGameObject()
            .GetComponent<engine::TextComponent>()
            ->text;
    }
};

TEST_F(LevelRunTest, HudRestartRebuildsTheBoardAndContinueOpensTheNextLevel) {
    game::SceneFlow::SetLevelScenes({TestLevel("TestLevel1"), TestLevel("TestLevel2")});
    Start("TestLevel1");
    // Start opens the scene directly, so the flow is told the number here. Completing level 1 can
    // then unlock 2, and continue can pick the second entry of the list.
    game::SceneFlow::SetCurrentLevelNo(1);
    const int lastUnlocked = game::SceneFlow::LastUnlockedLevel();
    const glm::vec3 start = DogObject("Dog (2)").GetTransform().GetPosition();
    TapDog("Dog (2)");
    host->RunFrames(20);
    // Without this check the position comparison after the restart would also pass for a dog that
    // never moved.
    ASSERT_NE(DogObject("Dog (2)").GetTransform().GetPosition(), start);

    TapWidget(engine::GameObject::Find("Level")->GetTransform().Find("HUD/RestartButton")->GetGameObject());
    host->RunFrames(2);
    EXPECT_EQ(DogCount(), 3);
    EXPECT_EQ(DogObject("Dog (2)").GetTransform().GetPosition(), start);
    // The tapped dog had started to move; the rebuilt one must not carry that movement over.
    EXPECT_FALSE(Dog("Dog (2)").HasComponent<game::DogMoveComp>());
    EXPECT_EQ(State().state, game::GameState::Game);
    EXPECT_EQ(LevelText(), "Level 1");
    EXPECT_EQ(game::SceneFlow::LastUnlockedLevel(), lastUnlocked) << "a restart unlocks nothing";

    // Removing all dogs by hand ends the level without playing it. The wait that follows has to
    // outlast the half-second delay before the end screen.
    for (const char* d : {"Dog (0)", "Dog (1)", "Dog (2)"}) Dog(d).Destroy();
    ASSERT_TRUE(
        host->RunUntil([] { return engine::GameObject::Find("LevelComplete(Clone)") != nullptr; }, 60));
    host->RunFrame();
    EXPECT_EQ(game::SceneFlow::LastUnlockedLevel(), 2);
    TapWidget(engine::GameObject::Find("LevelComplete(Clone)")
                  ->GetTransform()
                  .Find("Card/Button")
                  ->GetGameObject());
    host->RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetPath(), TestLevel("TestLevel2"));
    EXPECT_EQ(game::SceneFlow::CurrentLevelNo(), 2);
    EXPECT_EQ(LevelText(), "Level 2");
    EXPECT_EQ(DogCount(), 2);
    EXPECT_EQ(engine::GameObject::Find("LevelComplete(Clone)"), nullptr);
}

}  // namespace
}  // namespace game_test
