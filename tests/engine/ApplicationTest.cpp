/*
 * Tests the data folder choice, the application information, the stored preferences and the log.
 * Tests that touch the disk give the engine a data folder inside a ContentDir, so a second engine
 * on the same folder can show what the first one left behind. Preferences and Application are
 * reached through static calls and are used only while an engine exists. The log also works
 * without one, as the thread test shows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "ContentDir.h"
#include "Recorder.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

using namespace engine;
using enginetest::ContentDir;

namespace {

// An empty or relative XDG value counts as unset and falls through to the home folder. With
// neither variable given, the system's temporary folder is used.
TEST(DataFolder, FollowsXdgThenHomeThenTemp) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        {"/data", "/home/u", "/data/pawpath"},
        {nullptr, "/home/u", "/home/u/.local/share/pawpath"},
        {"", "/home/u", "/home/u/.local/share/pawpath"},
        {"relative/dir", "/home/u", "/home/u/.local/share/pawpath"},  // XDG requires absolute paths
        {nullptr, nullptr, std::filesystem::temp_directory_path() / "pawpath"},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultDataDir(c.xdg, c.home, "pawpath"), c.expected);
}

// Puts the data one level below the test directory, in a folder that does not exist yet, so a test
// can see whether it gets created.
EngineConfig ConfigIn(const ContentDir& dir, bool dev = false) {
    EngineConfig c = enginetest::TestConfig();
    c.dataDir = dir.Root() / "data";
    c.developmentMode = dev;
    return c;
}

TEST(ApplicationInfo, ComesFromTheConfigurationAndTheMachine) {
    ContentDir dir("app");
    Engine engine(ConfigIn(dir, true));
    EXPECT_EQ(Application::PersistentDataPath(), dir.Root() / "data");
    EXPECT_FALSE(std::filesystem::exists(dir.Root() / "data")) << "nothing is created until written";
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_TRUE(Application::IsDevelopmentMode());
    EXPECT_FALSE(Application::DeviceName().empty());
    EXPECT_FALSE(Application::DeviceModel().empty());
    EXPECT_EQ(Application::GraphicsDeviceName(), "");
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Quit is requested before the loop starts; Run must still return normally, with exit code 0.
    Application::Quit();
    EXPECT_EQ(engine.Run(5), 0);
}

// The inner scopes matter: leaving the first one destroys its engine, and the file must be on disk
// by then. The second engine can only know the values from that file.
TEST(StoredPreferences, RoundTripPersistAndKeepTheirType) {
    ContentDir dir("prefs");
    {
        Engine engine(ConfigIn(dir));
        Preferences::SetInt("com.keltogames.devuivisible", 1);
        Preferences::SetFloat("volume", 0.25f);
        Preferences::SetString("name", "Rex \"the\" dog");
        Preferences::SetInt("gone", 3);
        Preferences::DeleteKey("gone");
        EXPECT_EQ(Preferences::GetInt("com.keltogames.devuivisible"), 1);
        EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
        EXPECT_EQ(Preferences::GetInt("volume", -1), -1) << "another type reads as the default";
        EXPECT_EQ(Preferences::GetString("missing", "dflt"), "dflt");
        EXPECT_FALSE(Preferences::HasKey("gone"));
    }
    const auto file = dir.Root() / "data" / PreferenceStore::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    // A finished save leaves no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::ifstream in(file);
    nlohmann::json doc;
    EXPECT_NO_THROW(doc = nlohmann::json::parse(in));
    // A value is stored below its key under the name of its type. 0.25 has an exact binary form,
    // so comparing the float with a double is exact.
    EXPECT_EQ(doc["values"]["volume"]["float"], 0.25);
    {
        Engine engine(ConfigIn(dir));
        EXPECT_EQ(Preferences::GetInt("com.keltogames.devuivisible"), 1);
        EXPECT_EQ(Preferences::GetString("name"), "Rex \"the\" dog");
        Preferences::DeleteAll();
        EXPECT_FALSE(Preferences::HasKey("volume"));
    }
}

// Each bad file is set aside untouched, the store starts empty, and one error names the file, the place in it
// and what was expected there.
TEST(StoredPreferences, AnUnreadableFileIsKeptAsideNotOverwritten) {
    struct Case {
        const char* text;
        const char* where;  // a piece of the logged error
    } cases[] = {
        {"{ not json", "at /: expected well-formed JSON"},
        {"[1, 2]", "at /values: expected an object of stored values"},
        {R"({"values": [1]})", "at /values: expected an object"},
        {R"({"values": {"x": {"int": "7"}}})", "at /values/x/int: expected an integer in the range of int"},
        // Numbers that have no int or float value: converting them was undefined behaviour.
        {R"({"values": {"x": {"int": 1e300}}})", "at /values/x/int: expected an integer"},
        {R"({"values": {"a/b": {"int": 4294967296}}})", "at /values/a~1b/int: expected an integer"},
        {R"({"values": {"x": {"float": 1e300}}})",
         "at /values/x/float: expected a number in the range of float"},
        {R"({"values": {"x": {"string": 5}}})", "at /values/x/string: expected a string"},
        {R"({"values": {"x": {"int": 1e400}}})", "at /: expected well-formed JSON"},
    };
    // The expected places are JSON pointers, in which a slash inside a key is written ~1: the key
    // a/b appears as a~1b. 4294967296 is 2 to the power of 32, beyond a 32-bit int. 1e400 exceeds
    // even a double, so parsing itself fails and the error names the root, not the value.
    for (const Case& c : cases) {
        ContentDir dir("prefs_bad");
        dir.Write("data/preferences.json", c.text);
        Log::SetStderrEnabled(false);
        std::string logged;
        // Subscribed before the engine is created, so that an error logged while it starts is
        // caught as well.
        const auto id = Log::Subscribe([&](LogLevel level, std::string_view msg) {
            if (level == LogLevel::Error) logged += std::string(msg) + "\n";
        });
        Engine engine(ConfigIn(dir));
        EXPECT_EQ(Preferences::GetInt("x", 7), 7) << c.text;
        Log::Unsubscribe(id);
        Log::SetStderrEnabled(true);
        EXPECT_NE(logged.find("preferences.json: " + std::string(c.where)), std::string::npos)
            << c.text << "\n"
            << logged;
        // Stores a new value after the failed load; the copy set aside must still hold the bad
        // text byte for byte.
        Preferences::SetInt("x", 1);
        std::ifstream aside(dir.Root() / "data/preferences.json.corrupt");
        std::string text((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(text, c.text);
    }
}

// Four threads log 500 matching warnings each, which makes 2000. The counter is atomic because the
// subscriber may run on several threads at once.
TEST(LogStream, SubscribersHearEveryThreadAndMayComeAndGo) {
    Log::SetStderrEnabled(false);
    std::atomic<int> heard{0};
    const auto id = Log::Subscribe([&](LogLevel level, std::string_view msg) {
        // The prefix check keeps warnings from elsewhere out of the exact count.
        if (level == LogLevel::Warning && msg.rfind("[LogTest]", 0) == 0) heard.fetch_add(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                Log::Warning("[LogTest] thread {} message {}", t, i);
                // Every 50th message also adds and removes a subscriber, 40 times over all
                // threads, so the list changes while others are logging.
                if (i % 50 == 0) Log::Unsubscribe(Log::Subscribe([](LogLevel, std::string_view) {}));
            }
        });
    for (auto& th : threads) th.join();
    Log::Unsubscribe(id);
    // Sent after unsubscribing; if it were still heard, the count would be 2001.
    Log::Warning("[LogTest] after");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(heard.load(), 2000);
}

}  // namespace
