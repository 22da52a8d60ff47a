#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Subsystem.h"
#include "game/autoplay/Autoplay.h"

namespace game_test {
namespace {

// The bot over the built-in scene flow: it continues from level to level through the complete screen.
class AutoplayTest : public GameTest {
protected:
    AutoplayTest() { game::SceneFlow::Install(nullptr); }
    void MakeHost() {
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.config.headless = true;
        host = std::make_unique<game::GameHost>(options, input);
    }
};

TEST_F(AutoplayTest, PlaysEveryTestLevelThroughTheContinueButton) {
    MakeHost();
    game::SceneFlow::SetLevelScenes(
        {TestLevel("TestLevel1"), TestLevel("TestLevel2"), TestLevel("TestLevel3")});
    game::Autoplay bot(*host, {.firstLevel = 1, .levels = 3, .levelTimeLimit = 60.0f});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << out.str();
    ASSERT_EQ(bot.Results().size(), 3u);
    EXPECT_EQ(bot.Results()[0].taps, 3) << out.str();
    EXPECT_EQ(bot.Results()[1].bounces, 0) << "the bot taps only dogs whose way is clear\n" << out.str();
    EXPECT_EQ(bot.Results()[2].taps, 5);
    for (const auto& r : bot.Results()) EXPECT_TRUE(r.complete) << r.levelNo;
    EXPECT_EQ(game::SceneFlow::LastUnlockedLevel(), 4);
    EXPECT_NE(out.str().find("3 of 3 levels complete"), std::string::npos) << out.str();

    // The bot started the services as the boot does, so the analytics handler wrote every event; the
    // completions show that the continue button itself opened levels 2 and 3.
    std::ifstream events(dataDir / "analytics_events.jsonl");
    std::vector<std::string> seen;
    for (std::string line; std::getline(events, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        seen.push_back(j["event"].get<std::string>() + " " + std::to_string(j["level"].get<int>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2",
                                              "level_completed 2", "level_started 3"}));
}

// The bot's list repeats past its end as the game's scene list does (from level 201, kept inside the list).
TEST_F(AutoplayTest, LevelsPastTheListRepeatAsInTheGame) {
    MakeHost();
    game::SceneFlow::SetLevelScenes(
        {TestLevel("TestLevel1"), TestLevel("TestLevel2"), TestLevel("TestLevel3")});
    for (const auto& [level, path] : {std::pair{3, "TestLevel3"}, {4, "TestLevel2"}, {5, "TestLevel2"}}) {
        game::SceneFlow::LoadLevel(level);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().GetPath(), TestLevel(path)) << level;
        EXPECT_EQ(game::SceneFlow::CurrentLevelNo(), level);
    }
}

TEST_F(AutoplayTest, ALevelThatCannotBeClearedIsReportedStuck) {
    MakeHost();
    game::SceneFlow::SetLevelScenes({TestLevel("TestLevelStuck")});
    game::Autoplay bot(*host, {.firstLevel = 1, .levels = 1, .levelTimeLimit = 5.0f});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 1);
    EXPECT_FALSE(bot.Results()[0].complete);
    EXPECT_GT(bot.Results()[0].bounces, 0);
    EXPECT_NE(out.str().find("STUCK"), std::string::npos);
}

// Asks the engine to quit once level `level` has run `frames` frames, as a signal or the window's close does.
class QuitDuringLevel final : public engine::Subsystem {
public:
    QuitDuringLevel(int level, int frames) : level_(level), frames_(frames) {}
    const char* Name() const override { return "quit-during-level"; }
    void Startup(engine::Engine& engine) override { engine_ = &engine; }
    void BeginFrame() override {
        if (game::SceneFlow::CurrentLevelNo() == level_ && --frames_ == 0) engine_->RequestQuit();
    }

private:
    engine::Engine* engine_ = nullptr;
    int level_;
    int frames_;
};

// A quit ends the run early: the level it interrupted is stopped, the levels never reached are no part of the
// count, and nothing got stuck.
TEST_F(AutoplayTest, AQuitStopsTheRunAndCountsOnlyTheLevelsCompleted) {
    MakeHost();
    QuitDuringLevel quit(2, 30);
    host->Engine().AddSubsystem(quit);
    game::SceneFlow::SetLevelScenes(
        {TestLevel("TestLevel1"), TestLevel("TestLevel2"), TestLevel("TestLevel3")});
    game::Autoplay bot(*host, {.firstLevel = 1, .levels = 3, .levelTimeLimit = 60.0f});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << "a stopped run is no stuck level\n" << out.str();
    ASSERT_EQ(bot.Results().size(), 2u) << out.str();
    EXPECT_TRUE(bot.Results()[0].complete);
    EXPECT_FALSE(bot.Results()[1].complete);
    EXPECT_TRUE(bot.Results()[1].stopped);
    EXPECT_NE(out.str().find("stopped\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("STUCK"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("autoplay: 1 of 3 levels complete"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("stopped at level 2"), std::string::npos) << out.str();
    host->Engine().RemoveSubsystem(quit);
}

// From the last level number the bot plays that one level: the next number does not exist, and the level
// reached stays on the last number instead of running past it.
TEST_F(AutoplayTest, TheLastLevelNumberIsPlayedOnceAndStaysTheLevelReached) {
    MakeHost();
    game::SceneFlow::SetLevelScenes(
        {TestLevel("TestLevel1"), TestLevel("TestLevel2"), TestLevel("TestLevel3")});
    game::Autoplay bot(*host, {.firstLevel = INT_MAX, .levels = 3, .levelTimeLimit = 60.0f});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << out.str();
    ASSERT_EQ(bot.Results().size(), 1u) << out.str();
    EXPECT_TRUE(bot.Results()[0].complete) << out.str();
    EXPECT_EQ(game::SceneFlow::LastUnlockedLevel(), INT_MAX);
    EXPECT_NE(out.str().find("1 of 1 levels complete"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace game_test
