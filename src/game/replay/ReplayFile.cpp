/*
 * Writes a Replay as one line of JSON and reads it back, checking each field it uses before the
 * value goes into the record. ReadReplayFile loads a bounded text and hands it to ParseReplay,
 * which pulls fields through Reader. A bad field ends the parse at once with a ReplayError naming
 * the file, the field and what was expected. ReplayToJson and ParseReplay must change together:
 * key names, the choice between daily and scene, the choice between frameTimes and frameTime, and
 * the hash's text form have to match.
 */
#include "game/replay/ReplayFile.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "save/AtomicFile.h"

namespace game {
namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr std::int64_t kMaxFrames = 1'000'000;  // over four hours at 60 frames a second
constexpr int kMaxFinger = 63;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

// What a JSON value looks like, for "got ..." in the errors (short, never the whole file).
std::string Shown(const json& v) {
    // 37 characters plus the three dots make 40, the longest text shown.
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Checked access to JSON fields, with failures going through Fail. It keeps only a reference to
// the file label, so that string must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& expected, const json* got) const {
        throw ReplayError(fmt::format("{}: {}: expected {}{}", file_, field, expected,
                                      got != nullptr ? ", got " + Shown(*got) : std::string(", missing")));
    }
    // key is looked up in obj, while field is the full path shown in errors, such as
    // events[3].frame for the key frame.
    const json& Need(const json& obj, const std::string& key, const std::string& field,
                     const std::string& expected) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(field, expected, nullptr);
        return *it;
    }
    std::int64_t Int(const json& obj, const std::string& key, const std::string& field, std::int64_t lo,
                     std::int64_t hi) const {
        const std::string expected = fmt::format("an integer from {} to {}", lo, hi);
        const json& v = Need(obj, key, field, expected);
        if (!v.is_number_integer()) Fail(field, expected, &v);
        // A number above hi is replaced by hi + 1 so that it fails the range test. Converted
        // directly, 18446744073709551615 would wrap to -1, which the finger range accepts as the
        // mouse. This needs hi to be non-negative and below the largest int64.
        const std::int64_t n =
            v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                ? hi + 1
                : v.get<std::int64_t>();
        if (n < lo || n > hi) Fail(field, expected, &v);
        return n;
    }
    float Number(const json& v, const std::string& field, float lo, float hi) const {
        const std::string expected = fmt::format("a number from {} to {}", lo, hi);
        if (!v.is_number()) Fail(field, expected, &v);
        // The range is tested on the double, before narrowing to float. Whole numbers such as 1
        // are accepted too.
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) Fail(field, expected, &v);
        return static_cast<float>(d);
    }
    bool Bool(const json& obj, const std::string& key, const std::string& field) const {
        const json& v = Need(obj, key, field, "true or false");
        if (!v.is_boolean()) Fail(field, "true or false", &v);
        return v.get<bool>();
    }
    std::string String(const json& obj, const std::string& key, const std::string& field) const {
        const json& v = Need(obj, key, field, "a string");
        if (!v.is_string()) Fail(field, "a string", &v);
        return v.get<std::string>();
    }

private:
    const std::string& file_;
};

// A level scene named by a replay is a relative content path to a JSON file, never a way out of the content.
bool IsSafeScenePath(const std::string& s) {
    if (s.empty() || s.size() > 256 || s.front() == '/' || s.find('\\') != std::string::npos) return false;
    // Six characters leave at least one before ".json", and the length test keeps the subtraction
    // from wrapping.
    if (s.size() < 6 || s.compare(s.size() - 5, 5, ".json") != 0) return false;
    // Whole parts are compared, so "a/../b.json" is refused while "a..b.json" passes.
    for (const auto& part : std::filesystem::path(s))
        if (part == "." || part == ".." || part.empty()) return false;
    // The cast matters where char is signed: bytes of non-ASCII names would be negative there and
    // be refused as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Tests the shape only, four digits, two and two with dashes between, not whether the calendar has
// such a day.
bool IsDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i != 4 && i != 7 && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// The reverse of EventKindName. When ok comes back false the returned Press means nothing, so test
// ok first.
ReplayEventKind KindFromName(const std::string& s, bool& ok) {
    ok = true;
    if (s == "press") return ReplayEventKind::Press;
    if (s == "move") return ReplayEventKind::Move;
    if (s == "release") return ReplayEventKind::Release;
    if (s == "cancel") return ReplayEventKind::Cancel;
    ok = false;
    return ReplayEventKind::Press;
}

}  // namespace

const char* EventKindName(ReplayEventKind kind) {
    switch (kind) {
        case ReplayEventKind::Press:
            return "press";
        case ReplayEventKind::Move:
            return "move";
        case ReplayEventKind::Release:
            return "release";
        case ReplayEventKind::Cancel:
            return "cancel";
    }
    return "press";
}

// Pads with zeros to 16 digits, as ParseReplay demands: 255 becomes 00000000000000ff. As text the
// hash keeps all 64 bits even in JSON readers that hold numbers as doubles.
std::string HashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

std::string ReplayToJson(const Replay& r) {
    nlohmann::ordered_json j;
    j["format"] = Replay::kFormat;
    j["version"] = Replay::kVersion;
    j["recorded"] = r.recorded;
    j["level"] = r.level;
    // Either daily or scene is written, never both, and daily wins when both are set.
    if (!r.daily.empty())
        j["daily"] = r.daily;
    else
        j["scene"] = r.scene;
    j["seed"] = r.seed;
    j["window"] = {r.width, r.height};
    j["mobile"] = r.mobile;
    j["frames"] = r.frames;
    // Floats are widened to double and printed with enough digits to read back unchanged, so
    // playback gets the recorded times.
    if (r.frameTimes.empty())
        j["frameTime"] = r.frameTime;
    else
        j["frameTimes"] = r.frameTimes;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const ReplayEvent& e : r.events)
        events.push_back({{"frame", e.frame},
                          {"finger", e.finger},
                          {"kind", EventKindName(e.kind)},
                          {"x", e.x},
                          {"y", e.y}});
    j["events"] = std::move(events);
    j["result"] = {{"complete", r.outcome.complete},
                   {"taps", r.outcome.taps},
                   {"bumps", r.outcome.bumps},
                   {"dogsLeft", r.outcome.dogsLeft},
                   {"hash", HashText(r.outcome.hash)}};
    return j.dump() + "\n";
}

// Format and version are tested before the other fields, so a foreign file or another version is
// reported as such and not as some missing field.
Replay ParseReplay(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ReplayError(
            fmt::format("{}: expected one JSON object (cut off or damaged at byte {})", file, e.byte));
    }
    Reader rd(file);
    if (!root.is_object()) rd.Fail("the file", "one JSON object", &root);
    {
        const json& f = rd.Need(root, "format", "format", std::string("\"") + Replay::kFormat + "\"");
        if (!f.is_string() || f.get<std::string>() != Replay::kFormat)
            rd.Fail("format", std::string("\"") + Replay::kFormat + "\" (not a replay of this game)", &f);
    }
    const json& version = rd.Need(root, "version", "version", "1");
    if (!version.is_number_integer() || version.get<std::int64_t>() != Replay::kVersion)
        rd.Fail("version", fmt::format("{} (the version this build plays)", Replay::kVersion), &version);

    Replay r;
    // Optional, unlike its neighbours: if it is missing or not a string, it just stays empty.
    if (auto it = root.find("recorded"); it != root.end() && it->is_string())
        r.recorded = it->get<std::string>();
    r.level = static_cast<int>(rd.Int(root, "level", "level", 0, 1'000'000));
    // When daily is present, scene isn't looked at, even if the file has one.
    if (root.contains("daily")) {
        r.daily = rd.String(root, "daily", "daily");
        if (!IsDate(r.daily)) rd.Fail("daily", "a date YYYY-MM-DD", &root["daily"]);
    } else {
        r.scene = rd.String(root, "scene", "scene");
        if (!IsSafeScenePath(r.scene))
            rd.Fail("scene", "a relative content path to a .json scene, without . or .. parts",
                    &root["scene"]);
    }
    r.seed = static_cast<std::uint32_t>(
        rd.Int(root, "seed", "seed", 0, std::numeric_limits<std::uint32_t>::max()));
    {
        const std::string expected =
            fmt::format("[width, height] in pixels, each from {} to {}", kMinSide, kMaxSide);
        const json& w = rd.Need(root, "window", "window", expected);
        // The size test has to precede w[0] and w[1], since indexing a const array past its end is
        // undefined.
        if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() || !w[1].is_number_integer())
            rd.Fail("window", expected, &w);
        // A value too large for int64 turns negative here, so it falls below kMinSide and is
        // refused as well.
        const std::int64_t width = w[0].get<std::int64_t>(), height = w[1].get<std::int64_t>();
        if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
            rd.Fail("window", expected, &w);
        r.width = static_cast<int>(width);
        r.height = static_cast<int>(height);
    }
    r.mobile = rd.Bool(root, "mobile", "mobile");
    r.frames = rd.Int(root, "frames", "frames", 0, kMaxFrames);
    // frameTimes takes precedence over frameTime. Its length must equal frames because
    // Replay::FrameTime indexes it without a check.
    if (auto it = root.find("frameTimes"); it != root.end()) {
        if (!it->is_array() || static_cast<std::int64_t>(it->size()) != r.frames)
            rd.Fail("frameTimes", fmt::format("an array of {} frame times (one per frame)", r.frames), &*it);
        r.frameTimes.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i)
            r.frameTimes.push_back(rd.Number((*it)[i], fmt::format("frameTimes[{}]", i), 0.0f, 1.0f));
    } else {
        const json& ft = rd.Need(root, "frameTime", "frameTime", "a frame time in seconds (or frameTimes)");
        // A fixed time must be at least 0.0001 seconds, whereas a single entry in frameTimes may
        // be 0.
        r.frameTime = rd.Number(ft, "frameTime", 1e-4f, 1.0f);
    }

    const json& events = rd.Need(root, "events", "events", "an array of finger events");
    if (!events.is_array()) rd.Fail("events", "an array of finger events", &events);
    r.events.reserve(events.size());
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = fmt::format("events[{}]", i);
        const json& e = events[i];
        if (!e.is_object()) rd.Fail(at, "an object {frame, finger, kind, x, y}", &e);
        ReplayEvent ev;
        // With 10 frames the range is 0 to 9. With 0 frames the upper bound is held at 0 instead
        // of -1, and the next test then refuses the event with a clearer message.
        ev.frame = rd.Int(e, "frame", at + ".frame", 0, r.frames > 0 ? r.frames - 1 : 0);
        if (r.frames == 0) rd.Fail(at + ".frame", "no events in a replay of 0 frames", &e["frame"]);
        // Events must be in frame order, but equal frames are allowed: 5, 5, 7 passes and 5, 7, 6
        // fails at the third.
        if (ev.frame < previous)
            rd.Fail(at + ".frame", fmt::format("a frame at or after {} (the previous event's)", previous),
                    &e["frame"]);
        previous = ev.frame;
        ev.finger = static_cast<int>(rd.Int(e, "finger", at + ".finger", -1, kMaxFinger));
        bool ok = false;
        const std::string kind = rd.String(e, "kind", at + ".kind");
        ev.kind = KindFromName(kind, ok);
        if (!ok) rd.Fail(at + ".kind", "press, move, release or cancel", &e["kind"]);
        ev.x = rd.Number(rd.Need(e, "x", at + ".x", "a number"), at + ".x", -1e5f, 1e5f);
        ev.y = rd.Number(rd.Need(e, "y", at + ".y", "a number"), at + ".y", -1e5f, 1e5f);
        r.events.push_back(ev);
    }

    const json& result =
        rd.Need(root, "result", "result", "an object {complete, taps, bumps, dogsLeft, hash}");
    if (!result.is_object()) rd.Fail("result", "an object {complete, taps, bumps, dogsLeft, hash}", &result);
    r.outcome.complete = rd.Bool(result, "complete", "result.complete");
    r.outcome.taps = static_cast<int>(rd.Int(result, "taps", "result.taps", 0, 1'000'000));
    r.outcome.bumps = static_cast<int>(rd.Int(result, "bumps", "result.bumps", 0, 1'000'000));
    r.outcome.dogsLeft = static_cast<int>(rd.Int(result, "dogsLeft", "result.dogsLeft", 0, 1'000'000));
    const std::string hash = rd.String(result, "hash", "result.hash");
    // stoull alone would accept leading spaces, a sign or a 0x prefix and stop at the first bad
    // character. Exactly 16 hexadecimal digits also fit 64 bits, so it can't overflow.
    bool hex = hash.size() == 16;
    for (char c : hash) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex) rd.Fail("result.hash", "16 lower-case hexadecimal digits", &result["hash"]);
    r.outcome.hash = std::stoull(hash, nullptr, 16);
    return r;
}

// Read failures of either kind become ReplayError. The filesystem_error handler must stay first,
// as the std::exception one would catch it too.
Replay ReadReplayFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = kel::atomic_file::ReadBounded(path, kMaxFileBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        throw ReplayError(fmt::format("{}: cannot be read ({})", path.string(), e.code().message()));
    } catch (const std::exception& e) {
        throw ReplayError(fmt::format("{}: cannot be read ({})", path.string(), e.what()));
    }
    // Kept outside the try block: inside it, a ReplayError from parsing would be caught as a
    // std::exception and reported as a file that cannot be read.
    return ParseReplay(text, path.string());
}

}  // namespace game
