#include "save/SaveUtils.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "save/AtomicFile.h"
#include "save/SafeDelete.h"
#include "save/SaveEnvironment.h"
#include "save/SaveJson.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

using CacheList = std::vector<std::pair<std::type_index, std::unique_ptr<ISerializedData>>>;

// Insertion-ordered: SaveAll writes in the order the types were first loaded.
CacheList& Cache() {
    static CacheList cache;
    return cache;
}

ISerializedData& Store(std::type_index type, std::unique_ptr<ISerializedData> object) {
    auto& cache = Cache();
    for (auto& [cachedType, cached] : cache) {
        if (cachedType == type) {
            cached = std::move(object);
            return *cached;
        }
    }
    cache.emplace_back(type, std::move(object));
    return *cache.back().second;
}

struct RingFile {
    fs::path path;
    fs::file_time_type time;
};

// True, with its last-write time, for a regular file (a link is followed).
bool RegularFileTime(const fs::path& path, fs::file_time_type& time) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    time = fs::last_write_time(path, ec);
    return !ec;
}

// Every regular file of the folder, newest first; equal times keep the listing order. A folder that cannot be
// listed (or only in part) may still hold the player's ring: its files are then looked up by name, so that a
// new object does not take their place at the next save.
std::vector<RingFile> ListNewestFirst(const fs::path& directory, const std::vector<fs::path>& ring) {
    std::vector<RingFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (atomic_file::IsTempName(path.filename().string())) continue;  // an unfinished write
        fs::file_time_type time;
        if (RegularFileTime(path, time)) files.push_back({path, time});
    }
    if (ec) {
        SaveEnvironment::LogError("[SaveUtils] Cannot list " + directory.string() + ": " + ec.message() +
                                  "; looking for the ring files by name");
        for (const auto& path : ring) {
            const bool listed =
                std::any_of(files.begin(), files.end(), [&](const RingFile& f) { return f.path == path; });
            fs::file_time_type time;
            if (!listed && RegularFileTime(path, time)) files.push_back({path, time});
        }
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const RingFile& a, const RingFile& b) { return a.time > b.time; });
    return files;
}

int32_t BackupCount(const SaveSettingsAttribute& settings) {
    if (SaveEnvironment::Instance().developmentMode) return 1;
    return std::max<int32_t>(1, settings.backupNumber);
}

}  // namespace

fs::path SaveUtils::RootPath() {
    const auto& folder = SaveEnvironment::Instance().dataFolder;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(folder, ec);
    if (ec) resolved = fs::absolute(folder);
    return resolved / kRootFolderName;
}

fs::path SaveUtils::GetDirectory(std::string_view directoryName) {
    return RootPath() / directoryName;
}

fs::path SaveUtils::GetFilePath(std::string_view fileName, int32_t fileIdx) {
    return GetDirectory(fileName) / (std::string(fileName) + "_" + std::to_string(fileIdx) + ".data");
}

std::vector<fs::path> SaveUtils::RingPaths(const SaveSettingsAttribute& settings) {
    std::vector<fs::path> ring;
    for (int32_t i = 0; i < std::max<int32_t>(1, settings.backupNumber); ++i)
        ring.push_back(GetFilePath(settings.fileName, i));
    return ring;
}

ISerializedData* SaveUtils::Find(std::type_index type) {
    for (auto& [cachedType, cached] : Cache())
        if (cachedType == type) return cached.get();
    return nullptr;
}

void SaveUtils::ReadInto(std::string_view text, ISerializedData& object) {
    object.FromJson(save_json::ParseObject(text));
    object.OnAfterLoad();
}

ISerializedData& SaveUtils::LoadInto(std::type_index type, const SaveSettingsAttribute& settings,
                                     const Factory& factory) {
    const fs::path directory = GetDirectory(settings.fileName);
    std::error_code ec;
    const fs::file_status status = fs::status(directory, ec);
    if (!fs::is_directory(status)) {
        // A missing folder is a first run; one that cannot be reached is worth a line, since the new object
        // does not hold the player's progress.
        if (ec && status.type() != fs::file_type::not_found)
            SaveEnvironment::LogError("[SaveUtils] Cannot reach " + directory.string() + ": " + ec.message());
        return Store(type, factory());
    }

    for (const auto& file : ListNewestFirst(directory, RingPaths(settings))) {
        try {
            std::string text = atomic_file::ReadBounded(file.path, kMaxFileBytes);
            auto object = factory();
            object->FromJson(save_json::ParseObject(text));
            ISerializedData& stored = Store(type, std::move(object));
            stored.OnAfterLoad();
            return stored;
        } catch (const std::exception& e) {
            SaveEnvironment::LogError("File Corrupted " + file.path.string());
            SaveEnvironment::LogError(e.what());
        }
    }
    return Store(type, factory());
}

void SaveUtils::RawSave(ISerializedData& serializedDataObject) {
    const SaveSettingsAttribute* settings = serializedDataObject.SaveSettings();
    if (settings == nullptr)
        throw std::invalid_argument(
            "SaveUtils::RawSave: expected a save-data type with save settings, got one without");

    const fs::path directory = GetDirectory(settings->fileName);
    fs::create_directories(directory);

    const int32_t count = BackupCount(*settings);
    const std::vector<fs::path> ring = RingPaths(*settings);
    serializedDataObject.SetApplicationVersionAtLastSave(SaveEnvironment::Instance().applicationVersion);
    // One slot that cannot be replaced (a folder planted there, a file made immutable) must not stop every
    // later save: the next slot is tried. The skipped ones are reported only when another slot took the save,
    // so a pass that fails whole gives one error.
    const int32_t last = serializedDataObject.GetCurrentFileIdx();
    std::vector<std::string> skipped;
    std::error_code firstError;
    for (int32_t attempt = 1; attempt <= count; ++attempt) {
        // 64-bit and non-negative: an index read from an edited file may be negative or the largest int.
        int64_t next = (static_cast<int64_t>(last) + attempt) % count;
        if (next < 0) next += count;
        // The index is set before the text is made: the header names the file it is written to.
        serializedDataObject.SetCurrentFileIdx(static_cast<int32_t>(next));
        const fs::path path = GetFilePath(settings->fileName, static_cast<int32_t>(next));
        serializedDataObject.OnBeforeSave();
        const std::string text =
            save_json::Dump(serializedDataObject.ToJson(), SaveEnvironment::Instance().developmentMode);
        try {
            atomic_file::Write(path, text, ring);
            for (const std::string& line : skipped)
                SaveEnvironment::LogError("[SaveUtils] " + line + "; saved to " + path.filename().string() +
                                          " instead");
            return;
        } catch (const fs::filesystem_error& e) {
            if (skipped.empty()) firstError = e.code();
            skipped.push_back(e.what());
        }
    }
    serializedDataObject.SetCurrentFileIdx(last);
    throw fs::filesystem_error("no file of the ring could be written (" + std::to_string(count) + " tried)",
                               directory, firstError);
}

void SaveUtils::SaveAll() {
    lastSaveError_.clear();
    // By index: an OnBeforeSave may load another type and grow the cache.
    auto& cache = Cache();
    try {
        for (size_t i = 0; i < cache.size(); ++i) RawSave(*cache[i].second);
    } catch (const std::exception& e) {
        lastSaveError_ = e.what();
        throw;
    }
}

void SaveUtils::ResetAllData() {
    Reset();
    DeleteAllSaveFiles();
}

void SaveUtils::DeleteAllSaveFiles() {
    DeleteDirectory(RootPath());
}

void SaveUtils::DeleteDirectory(const fs::path& directory) {
    safe_delete::RemoveTree(directory.parent_path(), directory.filename().string());
}

void SaveUtils::Reset() {
    Cache().clear();
}

}  // namespace kel
