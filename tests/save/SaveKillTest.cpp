#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "save/DataEntry.h"
#include "save/SaveTestFixture.h"

namespace kel::test {
namespace {

// The highest value the child reported as saved before it was killed.
int LastReported(const std::string& output) {
    int last = -1;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        last = std::stoi(output.substr(start, end - start));
    return last;
}

using SaveKillTest = SaveTest;

// A saving process is killed at random moments; every load after that finds a readable ring and never less
// than the last save that completed.
TEST_F(SaveKillTest, KilledWhileSavingNeverLosesACompletedSave) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMs(0, 25);
    const DataEntry<int> counter("counter", 0);
    int lastCompleted = 0;  // the newest value known to be saved: loaded before, or reported by the child
    int killsDuringSaves = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);

    for (int round = 0; round < 30 && std::chrono::steady_clock::now() < deadline; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::execl(SAVE_KILL_CHILD, SAVE_KILL_CHILD, dataFolder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Kill inside the save loop, not during start-up (slow under the sanitizers): wait for the first
        // save.
        std::string output;
        char buffer[4096];
        while (output.find('\n') == std::string::npos) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) break;
            ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with status " << status;

        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        // The child starts from the value loaded after the previous round, so that one counts as completed
        // too.
        const int reported = LastReported(output);
        if (reported > lastCompleted) lastCompleted = reported;

        NewRun();
        logs.clear();
        const int loaded = counter.V();
        EXPECT_TRUE(Errors().empty()) << "round " << round << ": " << Errors().front();
        // The save that was cut (or done but not yet reported) may or may not have landed; nothing older may
        // be lost.
        EXPECT_GE(loaded, lastCompleted) << "round " << round;
        EXPECT_LE(loaded, lastCompleted + 1) << "round " << round;
        if (loaded == lastCompleted) ++killsDuringSaves;
        lastCompleted = loaded;
    }
    EXPECT_GT(lastCompleted, 0) << "the child never completed a save";
    RecordProperty("kills_between_saves", killsDuringSaves);
}

}  // namespace
}  // namespace kel::test
