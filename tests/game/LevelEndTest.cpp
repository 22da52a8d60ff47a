/*
 * Checks when a level ends and what follows: dogs leaving past the screen margins, completion once
 * none is left, failure through triggerLevelFail, the delayed end screen and the raised last
 * unlocked level. The tests change the board or the flag, run frames, and read State, flow and the
 * root objects. Values in flow must be set before Start, because an empty board already completes
 * in its first frame.
 */
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "game/level/PrefabReferences.h"

namespace game_test {
namespace {

using game::GameState;

class LevelEndTest : public AnalyticsGameTest {
protected:
    // Runs a frame after the removal so that the end detection has seen the smaller board before
    // the caller looks at the state.
    void RemoveDog(const std::string& name) {
        Dog(name).Destroy();
        host->RunFrame();
    }
};

TEST_F(LevelEndTest, ScreenMarginsAreWideAboveAndRightAndTightBelowAndLeft) {
    struct Case {
        float x, y;
        bool removed;
    };
    const float w = 540, h = 960;
    // The pairs bracket each limit on the 540 by 960 screen. The top one lies between 1046.4 and
    // 1065.6 and the right one between 615.6 and 626.4, while below and on the left it lies
    // between 0.1 or less and 0.2 of a pixel outside.
    const Case cases[] = {
        {w / 2, -0.05f, false},    {w / 2, -0.2f, true},      {w / 2, h + 20, false},
        {w / 2, 1.09f * h, false}, {w / 2, 1.11f * h, true},  {-0.1f, h / 2, false},
        {-0.2f, h / 2, true},      {1.14f * w, h / 2, false}, {1.16f * w, h / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The level is loaded again for each case, as a removed dog would be missing from the next
        // one.
        Start("TestLevel1");
        engine::CameraComponent* camera = engine::CameraComponent::GetMain();
        const glm::vec3 world = camera->ScreenToWorldPoint({c.x, c.y, 8.0f});
        DogObject("Dog (2)").GetTransform().SetPosition(world);
        // The entity is fetched before the frame, because a removed dog can no longer be found by
        // name while the handle still answers IsAlive.
        kel::Entity dog = Dog("Dog (2)");
        host->RunFrame();
        EXPECT_EQ(!dog.IsAlive(), c.removed);
    }
}

TEST_F(LevelEndTest, CompletesInTheFrameTheLastDogLeavesAndShowsTheScreenHalfASecondLater) {
    flow.current = 3;
    flow.lastUnlocked = 3;
    Start("TestLevel1");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), std::make_pair(std::string("level_started_common"), 3));
    RemoveDog("Dog (0)");
    RemoveDog("Dog (1)");
    EXPECT_EQ(State().state, GameState::Game);
    TapDog("Dog (2)");
    kel::Entity last = Dog("Dog (2)");
    int frames = 0;
    // The state is checked before each frame while the dog lives, and no frame runs between its
    // removal and the check for LevelComplete, so both must happen in the same frame. The limit of
    // 400 ends the loop if the dog never leaves.
    while (last.IsAlive() && frames < 400) {
        EXPECT_EQ(State().state, GameState::Game);
        host->RunFrame();
        ++frames;
    }
    ASSERT_FALSE(last.IsAlive());
    EXPECT_EQ(State().state, GameState::LevelComplete);
    EXPECT_EQ(flow.lastUnlocked, 4);
    const float doneAt = engine::Time::GameTime();
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 120));
    const float delay = engine::Time::GameTime() - doneAt;
    EXPECT_GE(delay, 0.5f - 1e-4f);
    // Three frames of slack allow for the delay ending between frames: at 60 frames a second the
    // bound is 0.55 s. The lower bound gives way by 1e-4 for float rounding.
    EXPECT_LE(delay, 0.5f + 3 * engine::Time::DeltaTime());
    host->RunFrames(60);
    EXPECT_EQ(flow.lastUnlocked, 4) << "raised once per completed level";
    EXPECT_EQ(FindRoot("LevelFailed(Clone)"), nullptr);
}

TEST_F(LevelEndTest, LastUnlockedLevelIsNeverLoweredNorSkipsAhead) {
    struct Case {
        int stored, level, expected;
    };
    // The last level number stays the last: one past it does not exist.
    const Case cases[] = {{3, 3, 4},
                          {1, 1, 2},
                          {7, 3, 7},
                          {4, 3, 4},
                          {5, 0, 5},
                          {1, 0, 1},
                          {1, INT_MAX, INT_MAX},
                          {INT_MAX, INT_MAX, INT_MAX},
                          {INT_MAX, 3, INT_MAX}};
    // The expected values follow the larger of stored and level + 1: 3 after level 3 gives 4,
    // while 7 after level 3 stays 7. INT_MAX needs its own cases because adding one to it would
    // overflow a signed int.
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelEndDetectionSystem::RaisedLastUnlockedLevel(c.stored, c.level), c.expected)
            << c.stored << " after level " << c.level;

    // Replaying level 3 from its end screen when 4 is already open leaves 4.
    flow.current = 3;
    flow.lastUnlocked = 4;
    Start("TestLevelEmpty");
    EXPECT_EQ(State().state, GameState::LevelComplete);
    EXPECT_EQ(flow.lastUnlocked, 4);
}

TEST_F(LevelEndTest, ABoardWithoutDogsCompletesInItsFirstFrame) {
    // Level number 0 marks a level opened outside the flow; 0 + 1 is no more than the 1 already
    // unlocked.
    flow.current = 0;
    Start("TestLevelEmpty");
    EXPECT_EQ(State().state, GameState::LevelComplete);
    EXPECT_EQ(flow.lastUnlocked, 1) << "a level opened outside the scene flow raises nothing";
}

TEST_F(LevelEndTest, FailFlagFailsTheLevelUnlessTheBoardIsEmptyInTheSameFrame) {
    Start("TestLevel1");
    Controller().sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    host->RunFrame();
    EXPECT_EQ(State().state, GameState::LevelFailed);
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelFailed(Clone)") != nullptr; }, 120));
    EXPECT_EQ(FindRoot("LevelComplete(Clone)"), nullptr);

    // A fresh start is needed because the first run has already ended in LevelFailed. This time
    // the flag and the empty board meet in one frame, and completion wins.
    Start("TestLevel1");
    Controller().sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    for (const char* d : {"Dog (0)", "Dog (1)", "Dog (2)"}) Dog(d).Destroy();
    host->RunFrame();
    EXPECT_EQ(State().state, GameState::LevelComplete);
}

TEST_F(LevelEndTest, AMissingEndScreenIsAnErrorNamingItsFieldAndTheLevelStillEnds) {
    Start("TestLevel1");
    // Cleared after Start and before the failure, so the reference is already missing when the end
    // screen is due.
    World().GetInjection<game::PrefabReferences>()->levelFailed = {};
    std::vector<std::string> errors;
    const auto id = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    Controller().sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    // Sixty frames last well past the half-second delay, so an error repeated on later frames
    // would be counted too.
    host->RunFrames(60);
    // The callback refers to the local errors vector, so it must be gone before the test returns.
    // Doing it ahead of the assertions matters because a failed ASSERT_EQ returns at once.
    engine::Log::Unsubscribe(id);
    EXPECT_EQ(State().state, GameState::LevelFailed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PrefabReferences.levelFailed"), std::string::npos) << errors[0];
    EXPECT_EQ(FindRoot("LevelFailed(Clone)"), nullptr);
}

}  // namespace
}  // namespace game_test
