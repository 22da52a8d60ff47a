/*
 * Records analytics events as JSON lines in a file and answers remote parameter look-ups from a
 * JSON object file. Each event method builds a line with Line(), adds its own fields and passes it
 * to Append(), which opens and closes the file every time. The look-ups go through RemoteValue(),
 * which reads the file once and keeps the parsed document. Both sides share the static SdkState,
 * whose paths default to the data folder unless Configure() has set them.
 */
#include "services/TarvikSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "save/AtomicFile.h"
#include "save/SaveEnvironment.h"
#include "save/SaveJson.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// An empty optional means not yet resolved: settings are filled by Current() or Configure(),
// remote by RemoteValue().
struct SdkState {
    std::optional<TarvikSdk::Settings> settings;
    std::optional<nlohmann::ordered_json> remote;  // read on first look-up
};

SdkState& State() {
    static SdkState state;
    return state;
}

// The default paths are worked out on the first call and then kept, so a later change of the data
// folder goes unnoticed until Configure() is called.
const TarvikSdk::Settings& Current() {
    auto& state = State();
    if (!state.settings) {
        const fs::path folder = SaveEnvironment::Instance().dataFolder;
        state.settings = TarvikSdk::Settings{folder / TarvikSdk::kEventsFileName,
                                             folder / TarvikSdk::kRemoteConfigFileName};
    }
    return *state.settings;
}

// The calendar part has whole seconds only, so the milliseconds are taken separately from the same
// instant: 5042 ms after the epoch gives second 05 and remainder 42, ending in "05.042Z".
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s.%03dZ", buffer, static_cast<int>(millis));
    return text;
}

// The ordered JSON type keeps insertion order, so time and event come first on each line, ahead of
// the fields the caller adds.
nlohmann::ordered_json Line(std::string_view event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcNow();
    line["event"] = event;
    return line;
}

// Returns an object in every case, which RemoteValue() relies on when it calls find(). A missing
// file is normal and silent; an unreadable or malformed one, or a document that is not an object,
// is logged and treated as empty.
nlohmann::ordered_json ReadRemote(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return nlohmann::ordered_json::object();
    try {
        auto document = save_json::Parse(atomic_file::ReadBounded(path, TarvikSdk::kMaxRemoteConfigBytes));
        if (!document.is_object()) throw std::invalid_argument("expected a JSON object");
        return document;
    } catch (const std::exception& e) {
        SaveEnvironment::LogError("[TarvikSdk] " + path.string() + ": " + e.what() + "; using the defaults");
        return nlohmann::ordered_json::object();
    }
}

void WrongType(std::string_view key, const char* expected) {
    SaveEnvironment::LogWarning("[TarvikSdk] remote value '" + std::string(key) + "' is not " + expected +
                                "; using the default");
}

}  // namespace

// Dropping the cached document makes the next look-up read the new file. This is also the way to
// pick up a remote file that was edited during the run.
void TarvikSdk::Configure(Settings settings) {
    State().settings = std::move(settings);
    State().remote.reset();
}

TarvikSdk::Settings TarvikSdk::CurrentSettings() {
    return Current();
}

void TarvikSdk::Append(nlohmann::ordered_json line) {
    const fs::path& path = Current().eventsFile;
    // The indent of -1 keeps the document on one line, and line breaks inside strings are escaped,
    // so one event stays one line. The replace handler substitutes invalid UTF-8 where the default
    // would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::error_code ec;
    // The error code is not examined, since a folder that could not be made shows up as a failed
    // open below.
    fs::create_directories(path.parent_path(), ec);
    // One write with O_APPEND: a line is never interleaved with another writer's.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        SaveEnvironment::LogError("[TarvikSdk] Cannot append to " + path.string() + ": " +
                                  std::strerror(errno));
    if (fd >= 0) ::close(fd);
}

void TarvikSdk::LevelStarted(int levelNo) {
    auto line = Line("level_started");
    line["level"] = levelNo;
    Append(std::move(line));
}

void TarvikSdk::LevelCompleted(int levelNo) {
    auto line = Line("level_completed");
    line["level"] = levelNo;
    Append(std::move(line));
}

void TarvikSdk::LevelFailed(int levelNo) {
    auto line = Line("level_failed");
    line["level"] = levelNo;
    Append(std::move(line));
}

// The caller's own name goes under "type" while "event" stays "custom", so a custom event cannot
// be mistaken for a built-in level event.
void TarvikSdk::CustomEvent(std::string_view type, int level) {
    auto line = Line("custom");
    line["type"] = type;
    line["level"] = level;
    Append(std::move(line));
}

void TarvikSdk::Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                            std::string_view source) {
    auto line = Line("transaction");
    line["type"] = type;
    line["level"] = level;
    line["amount"] = amount;
    line["finalAmount"] = finalAmount;
    line["source"] = source;
    Append(std::move(line));
}

// The pointer refers into the cached document and is good only until Configure() drops it. An
// empty result is cached as well, so a missing or bad file is not read again on each look-up.
const nlohmann::ordered_json* TarvikSdk::RemoteValue(std::string_view key) {
    auto& state = State();
    if (!state.remote) state.remote = ReadRemote(Current().remoteConfigFile);
    auto it = state.remote->find(key);
    return it == state.remote->end() ? nullptr : &*it;
}

// A key that is present with a JSON null counts as the wrong type: it is warned about, unlike an
// absent key.
std::string TarvikSdk::RemoteString(std::string_view key, std::string_view defaultValue) {
    const auto* value = RemoteValue(key);
    if (value == nullptr) return std::string(defaultValue);
    if (!value->is_string()) {
        WrongType(key, "a string");
        return std::string(defaultValue);
    }
    return value->get<std::string>();
}

// The JSON library stores non-negative parsed integers as unsigned and negative ones as signed, so
// each kind gets its own range check before narrowing. With a limit of 2147483647, 3000000000
// falls through to the warning and the default, while -5 passes the signed branch. A number such
// as 5.0 is a float and is refused too.
int TarvikSdk::RemoteInt(std::string_view key, int defaultValue) {
    const auto* value = RemoteValue(key);
    if (value == nullptr) return defaultValue;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            if (value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(value->get<uint64_t>());
        } else {
            const auto v = value->get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
    }
    WrongType(key, "a 32-bit integer");
    return defaultValue;
}

// Only an unsigned value can exceed the range here: 9223372036854775808 is one too large and
// yields the default instead of wrapping to a negative number.
int64_t TarvikSdk::RemoteLong(std::string_view key, int64_t defaultValue) {
    const auto* value = RemoteValue(key);
    if (value == nullptr) return defaultValue;
    if (value->is_number_integer() &&
        (!value->is_number_unsigned() ||
         value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
        return value->get<int64_t>();
    WrongType(key, "a 64-bit integer");
    return defaultValue;
}

}  // namespace kel
