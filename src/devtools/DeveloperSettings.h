// The developer console's settings: the expected access-code result, the key-derivation pass phrase and salt,
// and the log upload's FTP defaults. Read from "developer.json" in the data folder and the environment (the
// environment wins); nothing is built in. The values are secrets: they are never logged or shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

struct DeveloperSettings {
    static constexpr const char* kFileName = "developer.json";

    std::string hash;        // Base64 result of Encrypt for the right code (44 characters for 8 to 15)
    std::string passPhrase;  // PBKDF2 pass phrase
    std::vector<std::uint8_t> salt;
    std::string ftpServer;  // host[:port]
    std::string ftpUser;
    std::string ftpPassword;
    // Extra certificate authorities (a PEM file) for FTPS servers with their own certificate; empty: the
    // system's.
    std::string ftpCaFile;
    // Problems found while reading, each naming the file or variable and the field (never a value).
    std::vector<std::string> errors;

    bool CanUnlock() const { return !hash.empty() && CanEncrypt(); }
    bool CanEncrypt() const { return !passPhrase.empty() && !salt.empty(); }

    // Reads <dataDir>/developer.json, then the PAWPATH_DEVUI_* and PAWPATH_FTP_* variables through `getEnv`
    // (std::getenv when empty). A missing file is no error; a damaged one is reported in `errors` and the
    // rest still applies.
    using GetEnv = std::function<const char*(const char*)>;
    static DeveloperSettings Load(const std::filesystem::path& dataDir, const GetEnv& getEnv = {});

    // The settings of this run, read once from the application's data folder.
    static const DeveloperSettings& Instance();
    // Forgets the settings of this run (the next Instance() reads again).
    static void Reload();
};

// Checks an FTP server setting: a host name, an IPv4 address or a bracketed IPv6 address, with an optional
// ":port" (1 to 65535), nothing else (no scheme, user, path or control characters). The error text, or none.
std::optional<std::string> CheckFtpServer(std::string_view server);

}  // namespace kel
