#pragma once

// SaveEnvironment: what the save store needs from the application, set once at start-up.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kel {

enum class SaveLogLevel { Info, Warning, Error };

// What the save store needs from the application: where the per-application data folder is, the version
// string written into each file, whether we run in development mode, and where log lines go. Set once at
// start-up.
struct SaveEnvironment {
    std::filesystem::path dataFolder;
    std::string applicationVersion;
    bool developmentMode = false;
    std::function<void(SaveLogLevel, std::string_view)> log;

    static void Set(SaveEnvironment environment);
    // Throws std::logic_error while no data folder has been set.
    static const SaveEnvironment& Instance();
    static bool IsSet();

    static void Log(SaveLogLevel level, std::string_view message);
    static void LogError(std::string_view message) { Log(SaveLogLevel::Error, message); }
    static void LogInfo(std::string_view message) { Log(SaveLogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Log(SaveLogLevel::Warning, message); }
};

}  // namespace kel
