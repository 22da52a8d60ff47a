/*
 * Collects the developer console's settings from a JSON file in the data folder and from
 * environment variables, checking each value before storing it. Load reads the file first and the
 * variables second, and both go through Apply, so a valid variable overrides the file. Bad input
 * does not throw: it adds a message to `errors` and leaves the setting as it was. Instance loads
 * once and keeps the result behind a mutex until Reload discards it. CheckFtpServer is the
 * separate syntax check for the upload server.
 */
#include "devtools/DeveloperSettings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "devtools/DevCrypto.h"
#include "engine/Application.h"

namespace kel {

namespace {

// Apply tells the settings apart by the address of these constants, not by their text, so a copy
// of a Field would match none of its branches.
struct Field {
    const char* key;  // in developer.json
    const char* env;  // environment variable
};
constexpr Field kHash{"hash", "PAWPATH_DEVUI_HASH"};
constexpr Field kPassPhrase{"passPhrase", "PAWPATH_DEVUI_PASSPHRASE"};
constexpr Field kSalt{"salt", "PAWPATH_DEVUI_SALT"};
constexpr Field kServer{"ftpServer", "PAWPATH_FTP_SERVER"};
constexpr Field kUser{"ftpUser", "PAWPATH_FTP_USER"};
constexpr Field kPassword{"ftpPassword", "PAWPATH_FTP_PASSWORD"};
constexpr Field kCaFile{"ftpCaFile", "PAWPATH_FTP_CA_FILE"};
// Both sources are matched against this list. A new setting needs a constant, an entry here, a
// branch in Apply and a mention in ReadFile's message on unknown fields.
constexpr const Field* kFields[] = {&kHash, &kPassPhrase, &kSalt, &kServer, &kUser, &kPassword, &kCaFile};

bool HasControl(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// Stores one text value after checking it; `where` names the file and field or the variable.
void Apply(DeveloperSettings& s, const Field& f, const std::string& value, const std::string& where) {
    // Empty means not given, so it cannot clear a value stored earlier.
    if (value.empty()) return;
    if (HasControl(value)) {
        s.errors.push_back(where + ": expected text without control characters");
        return;
    }
    if (&f == &kHash) {
        // Base64 with padding has a length divisible by 4: an encrypted result of 32 bytes is 44
        // characters long.
        bool base64 = value.size() % 4 == 0;
        for (const char c : value)
            base64 = base64 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/' || c == '=');
        if (!base64) {
            s.errors.push_back(where + ": expected Base64 text (what pawpath --devui-hash prints)");
            return;
        }
        s.hash = value;
    } else if (&f == &kPassPhrase) {
        s.passPhrase = value;
    } else if (&f == &kSalt) {
        // Parsed into a local first, because ParseHex clears and fills its output even when it
        // fails; a bad salt thus leaves the earlier one in place.
        std::vector<std::uint8_t> salt;
        if (!devcrypto::ParseHex(value, salt) || salt.size() < 8) {
            s.errors.push_back(where + ": expected at least 8 bytes as hexadecimal digits");
            return;
        }
        s.salt = std::move(salt);
    } else if (&f == &kServer) {
        if (auto error = CheckFtpServer(value)) {
            s.errors.push_back(where + ": " + *error);
            return;
        }
        s.ftpServer = value;
    } else if (&f == &kUser) {
        s.ftpUser = value;
    } else if (&f == &kPassword) {
        s.ftpPassword = value;
    } else if (&f == &kCaFile) {
        s.ftpCaFile = value;
    }
}

void ReadFile(DeveloperSettings& s, const std::filesystem::path& file) {
    std::error_code ec;
    // The file is optional, so its absence is not reported.
    if (!std::filesystem::exists(file, ec)) return;
    const std::string label = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        s.errors.push_back(label + ": cannot be read");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception&) {
        // The parser's message may quote the file's text, which holds secrets.
        s.errors.push_back(label + ": expected a JSON object");
        return;
    }
    if (!doc.is_object()) {
        s.errors.push_back(label + ": expected a JSON object");
        return;
    }
    // A bad field is reported and skipped, and the others still apply. The messages name the field
    // but do not quote its value.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Field* field = nullptr;
        for (const Field* f : kFields)
            if (it.key() == f->key) field = f;
        const std::string where = label + ": field " + it.key();
        if (field == nullptr) {
            s.errors.push_back(
                where +
                ": expected one of hash, passPhrase, salt, ftpServer, ftpUser, ftpPassword, ftpCaFile");
            continue;
        }
        if (!it.value().is_string()) {
            s.errors.push_back(where + ": expected a string");
            continue;
        }
        Apply(s, *field, it.value().get<std::string>(), where);
    }
}

// The lock and the slot are function-local statics, so they are ready even for a call made during
// static initialisation.
std::mutex& CurrentLock() {
    static std::mutex m;
    return m;
}
std::unique_ptr<DeveloperSettings>& CurrentSlot() {
    static std::unique_ptr<DeveloperSettings> current;
    return current;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

DeveloperSettings DeveloperSettings::Load(const std::filesystem::path& dataDir, const GetEnv& getEnv) {
    DeveloperSettings s;
    if (!dataDir.empty()) ReadFile(s, dataDir / kFileName);
    for (const Field* f : kFields) {
        // An empty `getEnv` falls back to the process environment; a caller can pass its own
        // lookup instead.
        const char* value = getEnv ? getEnv(f->env) : std::getenv(f->env);
        if (value != nullptr && *value != '\0')
            Apply(s, *f, value, std::string("environment variable ") + f->env);
    }
    return s;
}

// The lock is held during Load, so nothing that Load calls may come back here: the mutex is not
// recursive. The returned reference is valid until Reload destroys the object.
const DeveloperSettings& DeveloperSettings::Instance() {
    std::lock_guard lock(CurrentLock());
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<DeveloperSettings>(Load(engine::Application::PersistentDataPath()));
    return *slot;
}

void DeveloperSettings::Reload() {
    std::lock_guard lock(CurrentLock());
    CurrentSlot().reset();
}

std::optional<std::string> CheckFtpServer(std::string_view server) {
    const std::string expected = "expected a host name or address with an optional :port";
    // 253 characters for the host plus 6 for the longest port suffix, as in ":65535".
    if (server.empty() || server.size() > 253 + 6) return expected;
    std::string_view host = server, port;
    if (server.front() == '[') {
        const std::size_t close = server.find(']');
        // At least two characters must stand between the brackets: in "[::]" the closing one is at
        // index 3.
        if (close == std::string_view::npos || close < 3) return expected;
        const std::string_view inside = server.substr(1, close - 1);
        for (const char c : inside)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                  c == '.'))
                return expected;
        if (inside.find(':') == std::string_view::npos) return expected;
        const std::string_view rest = server.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return expected;
            port = rest.substr(1);
            if (port.empty()) return expected;
        }
        host = {};
    } else {
        // Splits at the first colon, so an IPv6 address without brackets fails: "fe80::1" leaves
        // ":1" as the port, which is not a number.
        const std::size_t colon = server.find(':');
        if (colon != std::string_view::npos) {
            host = server.substr(0, colon);
            port = server.substr(colon + 1);
            // Must be caught here, since an empty `port` means further down that none was given.
            if (port.empty()) return expected;
        }
        if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' ||
            host.find("..") != std::string_view::npos)
            return expected;
        for (const char c : host)
            if (!IsHostChar(c)) return expected;
    }
    if (!port.empty()) {
        // Five digits keep the value at 99999 or less, so the sum below cannot overflow before the
        // range test.
        if (port.size() > 5) return expected;
        long value = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return expected;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return expected;
    }
    return std::nullopt;
}

}  // namespace kel
