/*
 * Runs the analytics and remote-value calls of TarvikWrapper against real files in a temporary
 * folder and checks what they leave there. The fixture points TarvikSdk at that folder and routes
 * the save environment's log into a vector, so a test can compare written JSON lines, returned
 * values and the number of messages. Values read from the remote file are kept until the next
 * Configure, so a test that changes the file goes through WriteRemote.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "save/SaveEnvironment.h"
#include "services/TarvikSdk.h"
#include "services/TarvikWrapper.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class TarvikSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pawpath-sdk-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SaveEnvironment environment;
        environment.dataFolder = folder;
        // The callback writes into this fixture's logs, so it may run only while this test object
        // lives; each SetUp installs a new one.
        environment.log = [this](SaveLogLevel, std::string_view text) { logs.emplace_back(text); };
        SaveEnvironment::Set(environment);
        TarvikSdk::Configure({folder / "analytics_events.jsonl", folder / "remote_config.json"});
    }
    void TearDown() override { fs::remove_all(folder); }

    // A missing file gives an empty vector. parse throws on a line that is not one whole JSON
    // value, so reading also checks the one-object-per-line form.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "analytics_events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    void WriteRemote(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Configure runs.
        std::ofstream(folder / "remote_config.json") << text;
        TarvikSdk::Configure(TarvikSdk::CurrentSettings());  // drop what was read
    }

    fs::path folder;
    std::vector<std::string> logs;
};

TEST_F(TarvikSdkTest, EachCallIsOneJsonLine) {
    TarvikWrapper::SendLevelStart(3);
    TarvikWrapper::SendLevelComplete(3);
    TarvikWrapper::SendLevelFailed(4);
    TarvikWrapper::SendEvent("tutorial_done", 1);
    TarvikWrapper::SendTransaction("coins", 2, 50, 150, "level_end");
    TarvikWrapper::SendTransaction("coins", "hat", 30, 120, 5);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], 3);
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 24u);  // 2026-12-23T03:45:00.123Z
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 4);
    EXPECT_EQ(lines[3]["type"], "tutorial_done");
    EXPECT_EQ(lines[4]["finalAmount"], 150);
    // A string as second argument picks the spending overload: the 30 is written as -30, while the
    // balance of 120 is written as given.
    EXPECT_EQ(lines[5]["amount"], -30);
    EXPECT_EQ(lines[5]["finalAmount"], 120);
    EXPECT_EQ(lines[5]["source"], "hat");
    EXPECT_EQ(lines[5]["level"], 5);
    EXPECT_TRUE(logs.empty());
}

TEST_F(TarvikSdkTest, RemoteValuesFallBackToTheDefaults) {
    EXPECT_EQ(TarvikWrapper::GetRemoteInt("inter_gap", 30), 30);  // no file at all
    WriteRemote(
        R"({"inter_gap":45,"name":"spring","big":9000000000,"wrong":"x","huge":99999999999999999999})");
    EXPECT_EQ(TarvikWrapper::GetRemoteInt("inter_gap", 30), 45);
    EXPECT_EQ(TarvikWrapper::GetRemoteString("name", "none"), "spring");
    EXPECT_EQ(TarvikWrapper::GetRemoteLong("big", 1), 9000000000);
    // 9000000000 is above the 32-bit limit of 2147483647, so the same key works as a long but
    // gives the default as an int.
    EXPECT_EQ(TarvikWrapper::GetRemoteInt("big", 7), 7);
    EXPECT_EQ(TarvikWrapper::GetRemoteInt("wrong", 7), 7);
    // Twenty nines do not fit in 64 bits either, so the long falls back too.
    EXPECT_EQ(TarvikWrapper::GetRemoteLong("huge", 8), 8);
    EXPECT_EQ(TarvikWrapper::GetRemoteString("missing", "dflt"), "dflt");
    // Three messages match the three keys that exist but cannot be used: big as an int, wrong and
    // huge.
    EXPECT_EQ(logs.size(), 3u);

    // The second text is balanced JSON, but it nests 200000 arrays. The whole file is refused, so
    // inter_gap gives the default 30 and not the 45 it contains.
    for (const std::string& text :
         {std::string("{broken"),
          R"({"deep":)" + std::string(200000, '[') + std::string(200000, ']') + R"(,"inter_gap":45})"}) {
        logs.clear();
        WriteRemote(text);
        EXPECT_EQ(TarvikWrapper::GetRemoteInt("inter_gap", 30), 30);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("remote_config.json"), std::string::npos);
    }
}

TEST_F(TarvikSdkTest, AnEventsFileThatCannotBeWrittenIsLoggedNotThrown) {
    TarvikSdk::Configure({folder / "no_such" / "dir_is_a_file" / "events.jsonl", folder / "remote.json"});
    // A regular file stands where a parent directory is needed, so the append fails even for root,
    // whom permission bits would not stop.
    std::ofstream(folder / "no_such") << "a file";
    EXPECT_NO_THROW(TarvikWrapper::SendLevelStart(1));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("[TarvikSdk] Cannot append"), std::string::npos);
}

}  // namespace
}  // namespace kel
