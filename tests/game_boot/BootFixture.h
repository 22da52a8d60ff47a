/*
 * Gives each test its own temporary copy of the game's content and an empty data folder, runs a
 * headless engine on them and collects the log. SetUp prepares the folders and the log listener
 * but starts no engine; a test calls Boot for the whole game or StartEngine for a bare engine.
 * Calling StopEngine and then Boot again within one test keeps the data folder, so the second boot
 * finds what the first one saved.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/boot/CustomSceneManager.h"
#include "game/boot/PreloadMono.h"
#include "game/boot/Startup.h"
#include "save/SaveUtils.h"

namespace boot_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's content with three tiny level scenes in place of the shipped ones, and a fresh data folder.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        base = fs::temp_directory_path() /
               ("pawpath_boot_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // The process id and counter keep running tests apart, but an id can come round again, so
        // a leftover folder is cleared first.
        fs::remove_all(base);
        fs::create_directories(base);
        const fs::path source = PAWPATH_SOURCE_DIR;
        content = base / "content";
        fs::copy(source / "content", content, fs::copy_options::recursive);
        // A recursive copy merges into an existing folder, so the shipped levels have to go first
        // or they would stay beside the test ones.
        fs::remove_all(content / "levels");
        fs::copy(source / "tests" / "data" / "levels", content / "levels", fs::copy_options::recursive);
        data = base / "data";
        logId = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(logMutex);
            log.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        // The engine stops while the listener is still subscribed, so shutdown messages are
        // collected too. The listener holds this fixture, so it must be gone before the fixture
        // is.
        StopEngine();
        engine::Log::Unsubscribe(logId);
        // These two are static and would carry over into the next test.
        game::PreloadMono::startLevelOverride.reset();
        game::PreloadMono::setAntiAliasing = nullptr;
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    engine::Engine& StartEngine() {
        engine::EngineConfig config;
        config.deterministic = true;
        config.headless = true;
        config.contentRoot = content;
        config.dataDir = data;
        // The new engine is built before the assignment destroys an old one, so a second start
        // needs StopEngine first.
        eng = std::make_unique<engine::Engine>(config);
        return *eng;
    }

    // A new engine that boots the game.
    engine::Engine& Boot(const game::StartupOptions& options = {}) {
        StartEngine();
        game::Startup(*eng, options);
        return *eng;
    }

    // Quits through the normal path and shuts the engine down.
    void StopEngine() {
        // Makes a second call harmless: a test may stop the engine itself, and TearDown calls this
        // again.
        if (!eng) return;
        eng->NotifyQuit();
        eng.reset();
        // The save state is static and outlives the engine; resetting it makes the next boot read
        // from disk.
        kel::SaveUtils::Reset();
    }

    // Runs frames until the active scene is `name` and no loader is left, at most `limit` frames.
    int RunUntilSettledIn(const std::string& name, int limit = 300) {
        // Returns the number of frames run, counted from 1, or -1 at the limit. One frame runs
        // even if the scene is already settled.
        for (int i = 1; i <= limit; ++i) {
            eng->RunFrame();
            if (ActiveScene() == name && !engine::GameObject::Find("SceneLoader")) return i;
        }
        return -1;
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().GetName(); }

    bool Logged(engine::LogLevel level, const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& [l, text] : log)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path GameSaveFolder() const { return data / "KeltoGames" / "game_save"; }

    fs::path base, content, data;
    std::unique_ptr<engine::Engine> eng;
    std::uint64_t logId = 0;
    std::mutex logMutex;
    std::vector<std::pair<engine::LogLevel, std::string>> log;
};

}  // namespace boot_test
