#pragma once

// TarvikSdk: the analytics SDK of this platform, writing events and reading remote parameters as files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kel {

// The analytics SDK of this platform: every call is appended as one JSON line to an events file, so that a
// tester can read what was sent, and remote parameters are read from a JSON object file. By default both live
// in the data folder: "analytics_events.jsonl" and "remote_config.json". Failures are logged, never thrown:
// analytics must not stop the game.
class TarvikSdk {
public:
    static constexpr std::string_view kEventsFileName = "analytics_events.jsonl";
    static constexpr std::string_view kRemoteConfigFileName = "remote_config.json";
    static constexpr uintmax_t kMaxRemoteConfigBytes = 1024 * 1024;

    struct Settings {
        std::filesystem::path eventsFile;
        std::filesystem::path remoteConfigFile;
    };

    // Replaces the default paths; also drops remote values read so far.
    static void Configure(Settings settings);
    static Settings CurrentSettings();

    static void LevelStarted(int levelNo);
    static void LevelCompleted(int levelNo);
    static void LevelFailed(int levelNo);
    static void CustomEvent(std::string_view type, int level);
    static void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                            std::string_view source);

    // The remote value of `key`, or `defaultValue` when there is none or it has another type.
    static std::string RemoteString(std::string_view key, std::string_view defaultValue);
    static int RemoteInt(std::string_view key, int defaultValue);
    static int64_t RemoteLong(std::string_view key, int64_t defaultValue);

private:
    static void Append(nlohmann::ordered_json line);
    static const nlohmann::ordered_json* RemoteValue(std::string_view key);
};

}  // namespace kel
