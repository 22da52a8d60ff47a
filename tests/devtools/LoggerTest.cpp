/*
 * Checks what the logger puts into its file and under which name that file is uploaded. The file
 * tests start an engine, call Logger::Init(), log through engine::Log and read the file back.
 * Several compare its whole content, so one additional line from anywhere would fail them. The
 * name test needs neither engine nor folder.
 */
#include "devtools/Logger.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

#include "devtools/DevUI.h"
#include "devtools/DevUITabs.h"
#include "devtools/DevtoolsFixture.h"
#include "devtools/FtpServer.h"
#include "devtools/FtpUpload.h"
#include "engine/Log.h"
#include "save/SaveEnvironment.h"

namespace {

class LoggerTest : public devtest::DevEngineTest {};

// A final newline adds no empty entry, and a missing file gives an empty list.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::istringstream in(devtest::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(LoggerTest, RecordsOnlyOnceLoggedInAndStartsOnce) {
    StartEngine(false);
    kel::Logger::Init();  // locked console: nothing
    EXPECT_FALSE(kel::Logger::initialized);
    engine::Log::Info("before unlocking");
    // Not only the line but the file itself must be missing while the console is locked.
    EXPECT_FALSE(std::filesystem::exists(LogFile()));

    kel::DevUI::SetLoggedIn(true);
    kel::Logger::Init();
    kel::Logger::Init();  // once per run: one subscription, one line each
    engine::Log::Warning("after unlocking");
    EXPECT_EQ(FileLines(LogFile()), (std::vector<std::string>{"[Logger] Init", "after unlocking"}));
}

TEST_F(LoggerTest, ManyThreadsLoggingAtOnceLoseAndInterleaveNoLine) {
    StartEngine(true);
    // 2,400 lines of more than 200 characters would flood the test output.
    engine::Log::SetStderrEnabled(false);
    kel::Logger::Init();
    constexpr int kThreads = 8, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Long lines make a torn write likely to show.
            for (int n = 0; n < kLines; ++n)
                engine::Log::Info("thread {} line {} {}", t, n, std::string(200, static_cast<char>('a' + t)));
        });
    for (auto& th : threads) th.join();
    engine::Log::SetStderrEnabled(true);
    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int n = 0; n < kLines; ++n)
            expected.insert("thread " + std::to_string(t) + " line " + std::to_string(n) + " " +
                            std::string(200, static_cast<char>('a' + t)));
    std::vector<std::string> lines = FileLines(LogFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[Logger] Init");
    lines.erase(lines.begin());
    // The sizes catch lines written twice, which the set would hide; the sets catch lost or torn
    // lines. Order is left out, as the threads mix freely.
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
}

TEST_F(LoggerTest, LinesLoggedFromInsideLoggingDoNotDeadlock) {
    StartEngine(true);
    kel::Logger::Init();
    // Another subscriber answers inside the stream's delivery, before and after the logger sees the line.
    const std::uint64_t echo = engine::Log::Subscribe([](engine::LogLevel, std::string_view m) {
        // The test for ping keeps the callback from answering its own pong without end.
        if (m == "ping") engine::Log::Info("pong");
    });
    engine::Log::Info("ping");
    engine::Log::Unsubscribe(echo);
    // While an upload holds the pause, lines are dropped before the lock is taken.
    kel::Logger::pause = true;
    engine::Log::Info("dropped while paused");
    kel::Logger::pause = false;
    engine::Log::Info("resumed");
    EXPECT_EQ(FileLines(LogFile()), (std::vector<std::string>{"[Logger] Init", "ping", "pong", "resumed"}));
}

TEST_F(LoggerTest, ResetDataRemovesTheLogFolderAndTheNextLineRecreatesIt) {
    StartEngine(true);
    kel::Logger::Init();
    engine::Log::Info("old line");
    ASSERT_TRUE(std::filesystem::exists(LogFile()));
    // ResetData() has to work on this test's folder, so the environment is set before the call.
    kel::SaveEnvironment save;
    save.dataFolder = work / "data";
    kel::SaveEnvironment::Set(save);
    kel::MainTab::ResetData();
    EXPECT_FALSE(std::filesystem::exists(work / "data" / "KeltoGames"));
    engine::Log::Info("new line");
    // No Init line is expected, as Init() does not run again; the old line went with the folder.
    EXPECT_EQ(FileLines(LogFile()), (std::vector<std::string>{"new line"}));
}

TEST_F(LoggerTest, ALogFolderThatCannotBeMadeLosesLinesButNothingElse) {
    StartEngine(true);
    kel::Logger::Init();
    std::filesystem::remove_all(work / "data" / "KeltoGames");
    // A plain file under the folder's name makes creating the folder impossible.
    std::ofstream(work / "data" / "KeltoGames") << "a file where the folder should be";
    engine::Log::Info("nowhere to go");
    // A second line shows that the first failure left logging usable.
    engine::Log::Info("still running");
    EXPECT_TRUE(std::filesystem::is_regular_file(work / "data" / "KeltoGames"));
}

TEST(LoggerNames, RemoteNameKeepsThePatternAndOnlySafeCharacters) {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 0;  // January
    t.tm_hour = 7;
    t.tm_min = 3;
    // Slashes, spaces, CR, LF and each byte beyond ASCII become an underscore, so the two bytes
    // after caf give two and the separator a third. Leading dots are dropped: ../../etc/passwd
    // ends as _.._etc_passwd. A part with nothing left becomes unknown, and a name of 100
    // characters is cut to 64.
    const struct {
        std::string name, model, expected;
    } cases[] = {
        {"pixel", "Pixel 7", "pixel_Pixel_7_05-01_07-03.txt"},
        {"../../etc/passwd", "m", "_.._etc_passwd_m_05-01_07-03.txt"},
        {"host\r\nDELE log.txt", "x", "host__DELE_log.txt_x_05-01_07-03.txt"},
        {"...", "", "unknown_unknown_05-01_07-03.txt"},
        {"caf\xc3\xa9", "a/b", "caf___a_b_05-01_07-03.txt"},
        {std::string(100, 'n'), "m", std::string(64, 'n') + "_m_05-01_07-03.txt"},
    };
    for (const auto& c : cases) {
        const std::string name = kel::Logger::RemoteFileName(c.name, c.model, t);
        EXPECT_EQ(name, c.expected);
        EXPECT_TRUE(kel::IsSafeRemoteName(name)) << name;
    }
    // tm_mon counts from 0, so 11 prints as 12; day and month come before hour and minute.
    t.tm_mday = 28, t.tm_mon = 11, t.tm_hour = 23, t.tm_min = 59;
    EXPECT_EQ(kel::Logger::RemoteFileName("d", "m", t), "d_m_28-12_23-59.txt");
}

}  // namespace
