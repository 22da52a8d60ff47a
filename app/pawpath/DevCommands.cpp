/*
 * Runs the two commands that end the program without starting a game: sending the log file to an
 * FTP server, and encrypting an access code read from a stream. Both find the data folder the same
 * way, load the developer settings from it, print any setting errors and carry on, and stop with 2
 * when the settings they need are absent. Results go to the out stream and messages to err, so a
 * script can capture the result alone.
 */
#include "DevCommands.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "devtools/DevCrypto.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/Logger.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/replay/ReplayStore.h"

namespace pawpath {

namespace {

// The data folder the game would use with these options.
std::filesystem::path DataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    // Either variable may be unset, in which case getenv hands over a null pointer.
    return engine::DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), "pawpath");
}

bool ReportSettingErrors(const kel::DeveloperSettings& s, std::ostream& err) {
    for (const std::string& e : s.errors) err << "pawpath: " << e << "\n";
    return !s.errors.empty();
}

}  // namespace

int UploadLogCommand(const Options& o, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dataDir = DataDir(o);
    const kel::DeveloperSettings settings = kel::DeveloperSettings::Load(dataDir);
    ReportSettingErrors(settings, err);
    if (settings.ftpServer.empty()) {
        err << "pawpath: --upload-log: no FTP server configured (ftpServer in "
            << (dataDir / "developer.json").string() << " or PAWPATH_FTP_SERVER)\n";
        return 2;
    }
    // The device name and model come from the engine, as in the game.
    engine::EngineConfig config;
    config.headless = true;
    config.deterministic = true;
    config.loadProjectSettings = false;
    config.dataDir = dataDir;
    // Switched off before the engine is made, so its start-up lines do not mix with this command's
    // own messages.
    engine::Log::SetStderrEnabled(false);
    engine::Engine engine(config);
    kel::Logger::UseDataFolder(dataDir);
    kel::Logger::ftpCaFile = settings.ftpCaFile;
    // The logger keeps this function after the call has returned, so the folder is captured by
    // copy. The newest replay is looked up when the function is called, not here.
    kel::Logger::companionFile = [dataDir] { return game::NewestReplayPath(dataDir); };
    std::error_code ec;
    // The error_code form gives false instead of throwing, which matters because this check stands
    // outside the try block.
    if (!std::filesystem::is_regular_file(kel::Logger::logFilePath, ec)) {
        err << "pawpath: --upload-log: no log file at " << kel::Logger::logFilePath << "\n";
        return 1;
    }
    try {
        const std::string name =
            kel::Logger::UploadLogFileFTP(settings.ftpServer, settings.ftpUser, settings.ftpPassword);
        out << name << "\n" << kel::Logger::lastServerReply << "\n";
        if (!kel::Logger::lastCompanionName.empty()) out << kel::Logger::lastCompanionName << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "pawpath: --upload-log: " << e.what() << "\n";
        return 1;
    }
}

int DevuiHashCommand(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dataDir = DataDir(o);
    const kel::DeveloperSettings settings = kel::DeveloperSettings::Load(dataDir);
    ReportSettingErrors(settings, err);
    if (!settings.CanEncrypt()) {
        err << "pawpath: --devui-hash: no pass phrase and salt configured (passPhrase and salt in "
            << (dataDir / "developer.json").string()
            << " or PAWPATH_DEVUI_PASSPHRASE and PAWPATH_DEVUI_SALT)\n";
        return 2;
    }
    std::string code;
    std::getline(in, code);
    // getline drops the newline but leaves the carriage return of a Windows line ending, which
    // would otherwise be encrypted as part of the code. A line holding only that character becomes
    // empty and is refused below, as is input that ends at once.
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (code.empty()) {
        err << "pawpath: --devui-hash: expected the access code on standard input\n";
        return 2;
    }
    out << kel::devcrypto::Encrypt(code, settings.passPhrase, settings.salt) << "\n";
    return 0;
}

}  // namespace pawpath
