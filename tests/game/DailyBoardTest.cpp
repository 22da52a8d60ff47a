// The daily board: the same board for the same date, always solvable, opened from the HUD; its streak of
// solved days across skipped days and restarts; one analytics event per day solved.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "game/board/LevelScene.h"
#include "game/board/LevelSolver.h"
#include "game/daily/DailyBoard.h"
#include "game/daily/DailyFlow.h"
#include "game/daily/DailyStreak.h"

namespace game_test {
namespace {

std::string Board(const game::Level& level) {
    return game::SceneText(game::LevelToScene(level, 1));
}

TEST(DailyBoardTest, TheSameDateGivesTheSameSolvableBoardAtTheCurvesMiddle) {
    const game::LevelSpec middle = game::SpecFor(game::DailyBoard::kDifficultyLevel);
    std::set<std::string> boards;
    for (const char* date : {"2026-12-25", "2026-12-26", "2027-01-01", "2028-02-29"}) {
        const game::DailyBoard a = game::MakeDailyBoard(date);
        const game::DailyBoard b = game::MakeDailyBoard(date);
        EXPECT_EQ(Board(a.level), Board(b.level)) << date;
        EXPECT_EQ(a.seed, b.seed) << date;
        const game::SolveResult solved = game::Solve(a.level);
        EXPECT_TRUE(solved.valid && solved.solvable) << date << ": " << solved.error;
        EXPECT_EQ(a.level.width, middle.width) << date;
        EXPECT_EQ(a.level.height, middle.height) << date;
        EXPECT_GE(static_cast<int>(a.level.dogs.size()), middle.dogs / 2) << date;
        boards.insert(Board(a.level));
    }
    EXPECT_EQ(boards.size(), 4u) << "each day has a board of its own";
    for (const char* bad : {"", "2026-13-01", "2026-12-32", "26-12-25", "2026/12/25", "2026-1a-05"})
        EXPECT_THROW(game::MakeDailyBoard(bad), std::invalid_argument) << bad;
}

TEST(DailyBoardTest, TheSceneIsALevelNamedDailyThatCountsItsSolve) {
    const nlohmann::ordered_json scene = game::DailyScene(game::MakeDailyBoard("2026-12-25"));
    EXPECT_EQ(scene["name"], "Daily");
    const nlohmann::ordered_json& last = scene["objects"].back();
    EXPECT_EQ(last["components"][0]["type"], "DailyBoardMono");
    EXPECT_EQ(last["components"][0]["date"], "2026-12-25");
    std::set<int> ids;
    for (const auto& o : scene["objects"]) EXPECT_TRUE(ids.insert(o["id"].get<int>()).second) << o.dump();
}

TEST(DailyStreakTest, DaysInARowCountAndASkippedDayStartsAgain) {
    struct Step {
        const char* solved;  // the day solved ("" for none)
        const char* today;   // the day the streak is read
        int streak;          // the stored streak after the step
        int current;         // the streak as shown on `today`
        int best;
    };
    const std::vector<Step> steps = {
        {"2026-12-24", "2026-12-24", 1, 1, 1}, {"2026-12-25", "2026-12-25", 2, 2, 2},
        {"2026-12-25", "2026-12-25", 2, 2, 2},  // the same day again counts once
        {"", "2026-12-26", 2, 2, 2},            // not solved yet today: yesterday's streak still stands
        {"", "2026-12-27", 2, 0, 2},            // a day skipped: gone
        {"2026-12-27", "2026-12-27", 1, 1, 2}, {"2026-12-28", "2026-12-28", 2, 2, 2},
        {"2026-12-29", "2026-12-29", 3, 3, 3}, {"2026-12-30", "2026-12-30", 4, 4, 4},
        {"2026-12-31", "2026-12-31", 5, 5, 5}, {"2027-01-01", "2027-01-01", 6, 6, 6},  // across the year
        {"2027-01-03", "2027-01-03", 1, 1, 6},
    };
    game::DailyStreak s;
    EXPECT_EQ(s.Current("2026-12-24"), 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (*step.solved != '\0') s.Solve(step.solved);
        EXPECT_EQ(s.streak, step.streak) << "step " << i;
        EXPECT_EQ(s.Current(step.today), step.current) << "step " << i;
        EXPECT_EQ(s.best, step.best) << "step " << i;
    }
    EXPECT_EQ(game::PreviousDay("2028-03-01"), "2028-02-29");
    EXPECT_EQ(game::PreviousDay("2027-03-01"), "2027-02-28");
    EXPECT_EQ(game::PreviousDay("2027-02-30"), "");
}

// The whole path in null mode: the HUD's daily button opens today's board, clearing it counts once in the
// save and in analytics, and the streak is there again after a restart.
class DailyFlowTest : public AnalyticsGameTest {
protected:
    DailyFlowTest() { dev = true; }
    void MakeHost() {
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.config.headless = true;
        options.config.developmentMode = true;
        host = std::make_unique<game::GameHost>(options, input);
    }
    int DailySolvedEvents() const {
        int n = 0;
        for (const auto& e : events) n += e.first == "daily_solved";
        return n;
    }
};

TEST_F(DailyFlowTest, OpensFromTheHudCountsOneSolveAndKeepsTheStreakOverARestart) {
    MakeHost();
    flow.current = 3;
    flow.lastUnlocked = 3;
    Start("TestLevel1");
    host->RunFrames(2);
    // The daily button sits in the HUD band left of the settings button (44 px square, 110 px in from the
    // right, 50 px down), off the board.
    host->Tap({540.0f - 110.0f - 22.0f, 960.0f - 72.0f});
    ASSERT_TRUE(
        host->RunUntil([] { return engine::SceneManager::GetActiveScene().GetName() == "Daily"; }, 30));
    EXPECT_TRUE(game::DailySceneFlow::Active());
    EXPECT_EQ(game::SceneFlow::CurrentLevelNo(), 0) << "the daily board is no level of the list";
    host->RunFrames(2);
    EXPECT_GT(DogCount(), 5);

    engine::Input::Instance().PressKey('C');  // the developer cheat clears the board
    host->RunFrame();
    engine::Input::Instance().Reset();
    ASSERT_TRUE(host->RunUntil([&] { return State().state == game::GameState::LevelComplete; }, 30));
    host->RunFrames(5);
    EXPECT_EQ(DailySolvedEvents(), 1);
    EXPECT_EQ(flow.lastUnlocked, 3) << "a daily solve unlocks no level";
    const std::string today = game::LocalDate();
    EXPECT_EQ(game::DailyStreak::Load().Current(today), 1);

    // Playing it again the same day counts nothing more.
    game::SceneFlow::ReloadScene();
    host->RunFrames(2);
    engine::Input::Instance().PressKey('C');
    host->RunFrame();
    engine::Input::Instance().Reset();
    host->RunFrames(5);
    EXPECT_EQ(DailySolvedEvents(), 1);

    // Continue goes back to the player's level through the flow that was there before.
    game::SceneFlow::LoadLevel(game::SceneFlow::LastUnlockedLevel());
    EXPECT_FALSE(game::DailySceneFlow::Active());
    EXPECT_EQ(flow.loads, std::vector<int>{3});

    host->Engine().NotifyQuit();  // the save is written on quit
    host.reset();
    MakeHost();
    const game::DailyStreak again = game::DailyStreak::Load();
    EXPECT_EQ(again.lastSolved, today);
    EXPECT_EQ(again.streak, 1);
}

}  // namespace
}  // namespace game_test
