// The developer log file: once the console is unlocked, every message of the application's log stream is
// appended to KeltoGames/Logs/log.txt in the data folder, from any thread, and the file can be uploaded to an
// FTP server.
#pragma once

#include <atomic>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace kel {

class Logger {
public:
    static inline std::string logFolderPath;
    static inline std::string logFilePath;
    // Set while an upload runs; messages that arrive meanwhile are dropped.
    static inline std::atomic<bool> pause{false};
    static inline bool initialized = false;
    static inline std::mutex fileLock;
    // The server's final reply of the last upload ("226 Transfer complete."), or its failure text.
    static inline std::string lastServerReply;
    // Certificate authorities the uploads trust beside the system's (a PEM file), from the settings.
    static inline std::string ftpCaFile;
    // A file sent beside the log by UploadLogFileFTP (the game names its newest replay), as
    // "<log name without .txt>_<file name>"; none when unset or when it returns nothing.
    static inline std::function<std::optional<std::filesystem::path>()> companionFile;
    // The remote name of the companion sent with the last upload; empty when none was sent.
    static inline std::string lastCompanionName;

    // Starts recording when the console is logged in; once per run.
    static void Init();
    // Stops recording and forgets the paths (the engine is going away; a later Init starts again).
    static void Shutdown();
    // Points the paths at <dataDir>/KeltoGames/Logs without recording (the upload command).
    static void UseDataFolder(const std::filesystem::path& dataDir);

    static void OnLogMessageReceived(std::string_view condition, std::string_view stacktrace,
                                     engine::LogLevel type);

    // Uploads the log file as "<device>_<model>_<dd-MM_HH-mm>.txt" and returns that name, then the companion
    // file, if any; throws std::runtime_error with the failure text when the server did not confirm either.
    static std::string UploadLogFileFTP(const std::string& server, const std::string& username,
                                        const std::string& password);
    // Stores one local file on the server by STOR in 2,048-byte blocks; returns the server's final reply or
    // throws std::runtime_error.
    static std::string Upload(const std::string& localFilePath, const std::string& targetFilePath,
                              const std::string& server, const std::string& username,
                              const std::string& password);

    // The remote name for a device name, model and local time. Characters outside letters, digits, '.', '_'
    // and '-' become '_', leading dots go and each part is capped at kMaxNamePart characters.
    static std::string RemoteFileName(std::string_view deviceName, std::string_view deviceModel,
                                      const std::tm& localTime);
    // The remote name of a companion file sent beside the log named `logName`.
    static std::string CompanionFileName(std::string_view logName, const std::filesystem::path& file);
    static constexpr std::size_t kMaxNamePart = 64;

private:
    static inline std::uint64_t subscription_ = 0;
};

}  // namespace kel
