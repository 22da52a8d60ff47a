/*
 * Appends log messages to a text file and sends that file, with an optional companion, to an FTP
 * server. Init sets the paths and subscribes OnLogMessageReceived, which opens, appends to and
 * closes the file for each message it records; Shutdown undoes this. UploadLogFileFTP builds the
 * remote names and calls Upload, which turns a failed FtpUpload result into an exception. The
 * state is static: fileLock guards the paths and the writing, and pause stops recording during an
 * upload.
 */
#include "devtools/Logger.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "devtools/DevUI.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/FtpUpload.h"
#include "engine/Application.h"

namespace kel {

namespace {

// A message logged while this thread is already inside the handler (by something the handler calls, or by
// another subscriber reacting to it) is not written again: the handler would otherwise wait on its own lock.
thread_local bool inHandler = false;

// Dots are stripped before the cap, so they take no room in it, and the empty check comes last
// because stripping can leave nothing: "..My Phone" gives "My_Phone", "..." gives "unknown". It
// works by byte, so a character of two UTF-8 bytes becomes two underscores.
std::string SafePart(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        out += ok ? c : '_';
    }
    const std::size_t firstNonDot = out.find_first_not_of('.');
    out.erase(0, firstNonDot == std::string::npos ? out.size() : firstNonDot);
    if (out.size() > Logger::kMaxNamePart) out.resize(Logger::kMaxNamePart);
    if (out.empty()) out = "unknown";
    return out;
}

}  // namespace

void Logger::UseDataFolder(const std::filesystem::path& dataDir) {
    std::lock_guard lock(fileLock);
    const std::filesystem::path folder = dataDir / "KeltoGames" / "Logs";
    logFolderPath = folder.string();
    logFilePath = (folder / "log.txt").string();
}

void Logger::Init() {
    // A call before login changes nothing, so Init can be called again after it.
    if (!DevUI::LoggedIn() || initialized) return;
    initialized = true;
    UseDataFolder(engine::Application::PersistentDataPath());
    ftpCaFile = DeveloperSettings::Instance().ftpCaFile;
    std::error_code ec;
    std::filesystem::create_directories(logFolderPath, ec);
    // Comes after the paths are set, because the handler drops messages while logFilePath is
    // empty.
    subscription_ = engine::Log::Subscribe(
        [](engine::LogLevel level, std::string_view message) { OnLogMessageReceived(message, {}, level); });
    engine::Log::Info("[Logger] Init");
}

void Logger::Shutdown() {
    if (subscription_ != 0) engine::Log::Unsubscribe(subscription_);
    subscription_ = 0;
    initialized = false;
    // A handler still running on another thread either finishes its write first or finds the path
    // empty and writes nothing.
    std::lock_guard lock(fileLock);
    logFolderPath.clear();
    logFilePath.clear();
}

void Logger::OnLogMessageReceived(std::string_view condition, std::string_view stacktrace, engine::LogLevel) {
    if (pause.load() || inHandler) return;
    inHandler = true;
    {
        std::lock_guard lock(fileLock);
        if (!logFilePath.empty()) {
            std::error_code ec;
            // Repeated for each message, so a folder deleted during the run comes back with the
            // next one.
            std::filesystem::create_directories(logFolderPath, ec);
            std::ofstream out(logFilePath, std::ios::binary | std::ios::app);
            // One write per entry, so that concurrent processes do not interleave within a line either.
            std::string entry;
            entry.reserve(condition.size() + 1 + stacktrace.size());
            entry.append(condition).append("\n").append(stacktrace);
            out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
        }
    }
    inHandler = false;
}

// Device "My Phone", model "X1" on 5 March at 14:07 gives "My_Phone_X1_05-03_14-07.txt"; tm_mon
// counts from 0, hence the + 1. With both parts at their cap the name has 64 + 1 + 64 + 1 + 11 + 4
// = 145 characters, within the 255 that IsSafeRemoteName accepts.
std::string Logger::RemoteFileName(std::string_view deviceName, std::string_view deviceModel,
                                   const std::tm& t) {
    return fmt::format("{}_{}_{:02}-{:02}_{:02}-{:02}.txt", SafePart(deviceName), SafePart(deviceModel),
                       t.tm_mday, t.tm_mon + 1, t.tm_hour, t.tm_min);
}

// The file "run 1.bin" beside the log "A_B_05-03_14-07.txt" gives "A_B_05-03_14-07_run_1.bin".
std::string Logger::CompanionFileName(std::string_view logName, const std::filesystem::path& file) {
    std::string_view stem = logName;
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".txt") stem.remove_suffix(4);
    return fmt::format("{}_{}", stem, SafePart(file.filename().string()));
}

std::string Logger::UploadLogFileFTP(const std::string& server, const std::string& username,
                                     const std::string& password) {
    pause = true;
    std::string name;
    try {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        name = RemoteFileName(engine::Application::DeviceName(), engine::Application::DeviceModel(), local);
        std::string file;
        {
            // Only the copy needs the lock; holding it through the transfer would make Shutdown
            // wait for the network.
            std::lock_guard lock(fileLock);
            file = logFilePath;
        }
        if (file.empty()) throw std::runtime_error("no log file: the logger has not started");
        lastCompanionName.clear();
        Upload(file, name, server, username, password);
        // The log's own reply is kept: the tab shows it whatever the companion does.
        const std::string logReply = lastServerReply;
        const std::optional<std::filesystem::path> companion =
            companionFile ? companionFile() : std::optional<std::filesystem::path>{};
        std::error_code ec;
        // A companion that is missing or is not a regular file is passed over without an error.
        if (companion && std::filesystem::is_regular_file(*companion, ec)) {
            const std::string companionName = CompanionFileName(name, *companion);
            try {
                Upload(companion->string(), companionName, server, username, password);
            } catch (const std::exception& e) {
                // The caller gets no name back when this throws, so the text itself says that the
                // log did arrive and under which name.
                throw std::runtime_error(
                    fmt::format("the log was sent as {}, but {} was not: {}", name, companionName, e.what()));
            }
            lastCompanionName = companionName;
            lastServerReply = logReply;
        }
    } catch (...) {
        // Without this reset a failed upload would leave the handler dropping later messages.
        pause = false;
        throw;
    }
    pause = false;
    return name;
}

std::string Logger::Upload(const std::string& localFilePath, const std::string& targetFilePath,
                           const std::string& server, const std::string& username,
                           const std::string& password) {
    FtpUploadRequest request;
    request.localFile = localFilePath;
    request.server = server;
    request.remoteName = targetFilePath;
    request.user = username;
    request.password = password;
    request.blockSize = 2048;
    request.caFile = ftpCaFile;
    const FtpUploadResult result = FtpUpload(request);
    // Set before the throw, so that the failure text can still be read afterwards.
    lastServerReply = result.ok ? result.reply : result.error;
    if (!result.ok) throw std::runtime_error(result.error);
    return result.reply;
}

}  // namespace kel
