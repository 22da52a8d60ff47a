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
    Application::Quit();
    EXPECT_EQ(engine.Run(5), 0);
}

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
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::ifstream in(file);
    nlohmann::json doc;
    EXPECT_NO_THROW(doc = nlohmann::json::parse(in));
    EXPECT_EQ(doc["values"]["volume"]["float"], 0.25);
    {
        Engine engine(ConfigIn(dir));
        EXPECT_EQ(Preferences::GetInt("com.keltogames.devuivisible"), 1);
        EXPECT_EQ(Preferences::GetString("name"), "Rex \"the\" dog");
        Preferences::DeleteAll();
        EXPECT_FALSE(Preferences::HasKey("volume"));
    }
}

TEST(StoredPreferences, AnUnreadableFileIsKeptAsideNotOverwritten) {
    ContentDir dir("prefs_bad");
    dir.Write("data/preferences.json", "{ not json");
    Log::SetStderrEnabled(false);
    Engine engine(ConfigIn(dir));
    EXPECT_EQ(Preferences::GetInt("x", 7), 7);
    Log::SetStderrEnabled(true);
    Preferences::SetInt("x", 1);
    std::ifstream aside(dir.Root() / "data/preferences.json.corrupt");
    std::string text((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(text, "{ not json");
}

TEST(LogStream, SubscribersHearEveryThreadAndMayComeAndGo) {
    Log::SetStderrEnabled(false);
    std::atomic<int> heard{0};
    const auto id = Log::Subscribe([&](LogLevel level, std::string_view msg) {
        if (level == LogLevel::Warning && msg.rfind("[LogTest]", 0) == 0) heard.fetch_add(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                Log::Warning("[LogTest] thread {} message {}", t, i);
                if (i % 50 == 0) Log::Unsubscribe(Log::Subscribe([](LogLevel, std::string_view) {}));
            }
        });
    for (auto& th : threads) th.join();
    Log::Unsubscribe(id);
    Log::Warning("[LogTest] after");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(heard.load(), 2000);
}

}  // namespace
