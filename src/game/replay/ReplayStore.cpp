/*
 * Keeps replays as numbered JSON files in one folder. The number in the file name is the only
 * order: List sorts by it, Write takes the highest plus one and then trims the oldest, and
 * NewestReplayPath returns the last of the list. Files whose names don't fit the pattern are
 * neither listed nor removed.
 */
#include "game/replay/ReplayStore.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/replay/ReplayFile.h"
#include "save/AtomicFile.h"

namespace game {
namespace {

// "replay-000042-Level3.json" -> 42; -1 for any other name.
long long SequenceOf(const std::string& name) {
    constexpr std::string_view prefix = "replay-";
    // The shortest name allowed has the prefix, seven characters for six digits and a dash, and
    // five for ".json".
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 7 + 5) return -1;
    if (name.compare(name.size() - 5, 5, ".json") != 0) return -1;
    long long n = 0;
    std::size_t i = prefix.size();
    // Reads at most 12 digits, so the number can't overflow a long long.
    for (; i < name.size() && i < prefix.size() + 12 && std::isdigit(static_cast<unsigned char>(name[i]));
         ++i)
        n = n * 10 + (name[i] - '0');
    if (i == prefix.size() || i >= name.size() || name[i] != '-') return -1;
    return n;
}

// Only letters, digits and a few marks of a scene name reach a file name.
std::string FileLabel(const Replay& r) {
    std::string base = !r.daily.empty() ? "Daily-" + r.daily : std::filesystem::path(r.scene).stem().string();
    std::string out;
    // A scene "a/Level 3.scene" has the stem "Level 3" and yields "Level3". A name with no usable
    // character falls back to "level", and the result is cut to 40 characters.
    for (char c : base)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += c;
    if (out.empty()) out = "level";
    return out.substr(0, 40);
}

}  // namespace

std::filesystem::path ReplayStore::Folder(const std::filesystem::path& dataDir) {
    return dataDir / "replays";
}

std::vector<std::filesystem::path> ReplayStore::List(const std::filesystem::path& dataDir) {
    std::vector<std::pair<long long, std::filesystem::path>> found;
    std::error_code ec;
    // The error_code forms don't throw, so a folder that doesn't exist yet gives an empty list.
    for (std::filesystem::directory_iterator it(Folder(dataDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long long seq = SequenceOf(name);
        if (seq < 0 || !it->is_regular_file(ec)) continue;
        found.emplace_back(seq, it->path());
    }
    // Sorts by number first, so 1000000 comes after 999999 although its text would sort before it.
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::filesystem::path ReplayStore::Write(const std::filesystem::path& dataDir, const Replay& replay) {
    const std::filesystem::path folder = Folder(dataDir);
    std::filesystem::create_directories(folder);
    const std::vector<std::filesystem::path> existing = List(dataDir);
    const long long next = existing.empty() ? 1 : SequenceOf(existing.back().filename().string()) + 1;
    const std::filesystem::path target =
        folder / fmt::format("replay-{:06}-{}.json", next, FileLabel(replay));
    kel::atomic_file::Write(target, ReplayToJson(replay), {});
    // Oldest first; the one just written is the newest.
    std::vector<std::filesystem::path> all = List(dataDir);
    // With 23 files and kKept at 20, indices 0 to 2 go. A file that can't be removed is only
    // logged, and the next Write tries it again.
    for (std::size_t i = 0; i + kKept < all.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(all[i], ec);
        if (ec)
            engine::Log::Warning("[Replay] could not remove the old replay {}: {}", all[i].string(),
                                 ec.message());
    }
    return target;
}

std::optional<std::filesystem::path> NewestReplayPath(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> all = ReplayStore::List(dataDir);
    if (all.empty()) return std::nullopt;
    return all.back();
}

std::optional<std::filesystem::path> NewestReplayPath() {
    return NewestReplayPath(engine::Application::PersistentDataPath());
}

}  // namespace game
