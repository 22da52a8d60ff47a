// A headless engine over a fresh data folder for the console and logger tests, with the developer settings
// given through the environment and forgotten afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/DeveloperSettings.h"
#include "devtools/FtpServer.h"
#include "devtools/Logger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/EngineTestConfig.h"

namespace devtest {

// SetUp() and TearDown() clear each of these, so values from the shell or an earlier test cannot
// reach a test. A new setting variable has to be added here too.
inline const char* const kSettingVariables[] = {
    "PAWPATH_DEVUI_HASH", "PAWPATH_DEVUI_PASSPHRASE", "PAWPATH_DEVUI_SALT", "PAWPATH_FTP_SERVER",
    "PAWPATH_FTP_USER",   "PAWPATH_FTP_PASSWORD",     "PAWPATH_FTP_CA_FILE"};

// Every message of the log stream while it lives.
class LogCapture {
public:
    LogCapture() {
        // The callback holds this, so the capture must stay where it is; the mutex member already
        // rules out copying.
        id_ = engine::Log::Subscribe([this](engine::LogLevel, std::string_view m) {
            std::lock_guard lock(mutex_);
            // The text is copied, since the view may not outlive the call.
            lines_.emplace_back(m);
        });
    }
    ~LogCapture() { engine::Log::Unsubscribe(id_); }
    // Returns a copy made under the lock, so callers can loop over it while other threads go on
    // logging.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(std::string_view text) {
        // Goes through Lines() without holding mutex_, which is not recursive: locking here as
        // well would deadlock.
        for (const std::string& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::uint64_t id_ = 0;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class DevEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs out of each other's folders.
        work = std::filesystem::temp_directory_path() /
               ("pawpath-devtools-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        for (const char* v : kSettingVariables) ::unsetenv(v);
        kel::DeveloperSettings::Reload();
    }
    void TearDown() override {
        // The engine goes first, while the logger, the settings and the folder are still there;
        // the folder goes last, when the logger has shut down.
        engine_.reset();
        kel::Logger::Shutdown();
        for (const char* v : kSettingVariables) ::unsetenv(v);
        kel::DeveloperSettings::Reload();
        std::filesystem::remove_all(work);
    }
    void SetEnv(const std::map<std::string, std::string>& values) {
        for (const auto& [k, v] : values) ::setenv(k.c_str(), v.c_str(), 1);
        // Reloaded after the variables change, here as in SetUp() and TearDown(), so that the
        // settings follow the environment.
        kel::DeveloperSettings::Reload();
    }
    engine::Engine& StartEngine(bool developmentMode, std::string deviceModel = "") {
        engine::EngineConfig c = enginetest::HeadlessConfig();
        c.dataDir = work / "data";
        c.developmentMode = developmentMode;
        c.deviceModel = std::move(deviceModel);
        engine_ = std::make_unique<engine::Engine>(c);
        return *engine_;
    }
    engine::Engine& Engine() { return *engine_; }
    std::filesystem::path LogFile() const { return work / "data" / "KeltoGames" / "Logs" / "log.txt"; }

    std::filesystem::path work;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace devtest
