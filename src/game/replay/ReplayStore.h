// The replays folder of the data folder: the last levels played, newest kept, oldest removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct Replay;

class ReplayStore {
public:
    static constexpr int kKept = 20;

    // <dataDir>/replays
    static std::filesystem::path Folder(const std::filesystem::path& dataDir);
    // Writes the replay atomically as the next file of the folder ("replay-<sequence>-<name>.json") and
    // removes all but the newest kKept. Returns the path; throws std::filesystem::filesystem_error.
    static std::filesystem::path Write(const std::filesystem::path& dataDir, const Replay& replay);
    // The replay files, oldest first (by their sequence number, not the clock).
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dataDir);
};

// The newest replay of a data folder, for sending beside a bug report; none when there is none.
std::optional<std::filesystem::path> NewestReplayPath(const std::filesystem::path& dataDir);
// The same for the running engine's data folder.
std::optional<std::filesystem::path> NewestReplayPath();

}  // namespace game
