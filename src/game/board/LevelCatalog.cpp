/*
 * Writes numbered level scenes with the list that names them, and reads such a list back to judge
 * its entries. WriteLevels puts the scene files in place before the list. ValidateLevelList hands
 * each usable entry to CheckLevelFile, which loads, solves and measures the scene and keeps the
 * first problem as text in a LevelReport; FormatReport turns that into a line. A failed write
 * throws instead. Reports keep the order of the list, so index i belongs to level i + 1.
 */
#include "game/board/LevelCatalog.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/board/LevelScene.h"
#include "game/board/LevelSolver.h"
#include "game/board/TutorialLevel.h"
#include "json_file/JsonFile.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

void WriteText(const fs::path& path, const std::string& text) {
    // Write beside the target and rename, so a failed run never leaves a half-written level.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(tmp.string() + ": cannot be written");
        out << text;
        // Closing flushes the buffer, so a full disk shows in the stream state here, before the
        // rename replaces the old file.
        out.close();
        if (!out) throw std::runtime_error(tmp.string() + ": cannot be written");
    }
    fs::rename(tmp, path);
}

// Content paths are relative, '/'-separated and have no '.' or '..' parts.
bool SafeContentPath(const std::string& p) {
    // A backslash or a colon could make the path mean something else on Windows, such as a drive,
    // so both are refused on every platform.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos ||
        p.find(':') != std::string::npos)
        return false;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "levels/", so the trailing slash needs its own test.
    return p.back() != '/';
}

}  // namespace

void WriteLevels(const std::vector<Level>& levels, const std::string& outDir) {
    fs::create_directories(outDir);
    Json list = Json::array();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string file = LevelSceneName(number) + ".json";
        WriteText(fs::path(outDir) / file, SceneText(LevelToScene(levels[i], number)));
        list.push_back(std::string(kLevelFolder) + "/" + file);
    }
    Json doc = {{"levels", list}};
    // The list goes last: if a level fails to write, the exception leaves the previous list
    // untouched.
    WriteText(fs::path(outDir) / "levels.json", doc.dump(2) + "\n");
}

LevelReport CheckLevelFile(const std::string& path, const std::string& label) {
    LevelReport r;
    r.file = label;
    try {
        const LevelScene scene = LoadLevelScene(path, label);
        r.name = scene.name;
        // The size is filled in once the scene has loaded, so a width of 0 later tells
        // FormatReport that there is no board to describe.
        r.width = scene.level.width;
        r.height = scene.level.height;
        r.dogs = static_cast<int>(scene.level.dogs.size());
        const SolveResult s = Solve(scene.level);
        if (!s.valid) {
            r.error = label + ": " + s.error;
            return r;
        }
        r.chainDepth = s.chainDepth;
        r.solvable = s.solvable;
        if (!s.solvable)
            r.error = fmt::format("{}: {} dogs can never leave (a blocking cycle)", label, s.stuck.size());
        // The measures need a solved board. The scene's own camera is preferred, so the dog length
        // is judged in the view the file sets; without one the fitted camera stands in.
        if (s.solvable)
            r.curve =
                MeasureCurve(scene.level, s,
                             scene.camera ? *scene.camera : CameraFor(scene.level.width, scene.level.height));
        // The tutorial rules run on a level without an error so far, so they cannot overwrite the
        // message about a blocking cycle.
        if (r.name == "Level1" && r.error.empty()) {
            std::string e = CheckTutorialBoard(scene.level);
            if (e.empty()) {
                // The file again as JSON, for the tutorial's scene rules; it parsed once already.
                std::string error;
                const std::optional<Json> doc = kel::json_file::Read(path, label, error);
                e = doc ? CheckTutorialScene(*doc) : error;
            }
            if (!e.empty()) r.error = label + ": " + e;
        }
    } catch (const LevelFileError& e) {
        // Loading problems become the report's error, so one bad file does not end the check of a
        // whole list. Other exception types are not caught here.
        r.error = e.what();
    }
    return r;
}

std::vector<LevelReport> ValidateLevelList(const std::string& contentDir) {
    const fs::path listPath = fs::path(contentDir) / kLevelListFile;
    const std::string listLabel = kLevelListFile;
    auto listError = [&](const std::string& what) {
        LevelReport r;
        r.file = listLabel;
        r.error = listLabel + ": " + what;
        return std::vector<LevelReport>{r};
    };
    std::string error;
    const std::optional<Json> read = kel::json_file::Read(listPath, listLabel, error);
    if (!read) {
        LevelReport r;
        r.file = listLabel;
        r.error = error;
        return {r};
    }
    const Json& doc = *read;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array())
        return listError("at /levels: expected an array of content paths");
    const Json& levels = doc["levels"];
    if (levels.empty()) return listError("at /levels: expected at least one level");

    std::vector<LevelReport> reports;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string at = fmt::format("at /levels/{}", i);
        if (!levels[i].is_string() || !SafeContentPath(levels[i].get<std::string>())) {
            LevelReport r;
            r.file = listLabel;
            r.error =
                fmt::format("{}: {}: expected a relative content path without '.' or '..' parts, got {}",
                            listLabel, at, ShownJson(levels[i]));
            // A bad entry still adds a report. Dropping it would shift the later reports, and
            // their level numbers are taken from their positions.
            reports.push_back(r);
            continue;
        }
        const std::string rel = levels[i].get<std::string>();
        LevelReport r = CheckLevelFile((fs::path(contentDir) / rel).string(), rel);
        const std::string want = LevelSceneName(static_cast<int>(i) + 1);
        // The name is compared after the level's own checks passed, so an earlier error is kept.
        // Entry 0 must be "Level1", entry 1 "Level2".
        if (r.error.empty() && r.name != want)
            r.error =
                fmt::format("{}: {}: expected the scene \"{}\", got \"{}\"", listLabel, at, want, r.name);
        reports.push_back(r);
    }
    return reports;
}

std::string FormatReport(const LevelReport& r) {
    if (!r.error.empty())
        return r.width == 0 ? r.error
                            : fmt::format("{} ({}x{} board, {} dogs)", r.error, r.width, r.height, r.dogs);
    return fmt::format("{}: {}x{} board, {} dogs, chain depth {}, solvable {}", r.file, r.width, r.height,
                       r.dogs, r.chainDepth, r.solvable ? "yes" : "no");
}

}  // namespace game
