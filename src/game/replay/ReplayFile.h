// The replay file: one level played, as the finger events that drove it and the way it ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

enum class ReplayEventKind { Press, Move, Release, Cancel };

// One finger change in one frame. finger -1 is the mouse (primary button), 0 and up a touch.
struct ReplayEvent {
    std::int64_t frame = 0;
    int finger = -1;
    ReplayEventKind kind = ReplayEventKind::Press;
    float x = 0.0f;  // pixels from the bottom left
    float y = 0.0f;
};

// How a level ended: compared between the recording and its playback.
struct ReplayOutcome {
    bool complete = false;
    int taps = 0;   // dogs set walking
    int bumps = 0;  // jump-backs begun
    int dogsLeft = 0;
    std::uint64_t hash = 0;  // the dogs' final positions
    bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
    static constexpr int kVersion = 1;
    static constexpr const char* kFormat = "pawpath-replay";

    int level = 0;           // the scene flow's level number
    std::string scene;       // content path of the level scene
    std::string daily;       // the daily board's date (YYYY-MM-DD) instead of a scene, when set
    std::uint32_t seed = 0;  // the dogs' random pieces
    int width = 540;         // screen in pixels
    int height = 960;
    bool mobile = false;            // the platform reported itself mobile (touches instead of the mouse)
    std::int64_t frames = 0;        // frames the level ran
    float frameTime = 0.0f;         // every frame's time when the clock was fixed
    std::vector<float> frameTimes;  // each frame's time otherwise (one per frame)
    std::vector<ReplayEvent> events;
    ReplayOutcome outcome;
    std::string recorded;  // UTC time of the recording, for people

    float FrameTime(std::int64_t frame) const {
        return frameTimes.empty() ? frameTime : frameTimes[static_cast<std::size_t>(frame)];
    }
};

// A damaged or foreign replay: the message names the file, the field and what was expected.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReplayToJson(const Replay& replay);
// `file` labels the errors. Throws ReplayError.
Replay ParseReplay(const std::string& text, const std::string& file);
// Reads at most a few MiB; throws ReplayError (also for a missing or unreadable file).
Replay ReadReplayFile(const std::filesystem::path& path);

std::string HashText(std::uint64_t hash);
const char* EventKindName(ReplayEventKind kind);

}  // namespace game
