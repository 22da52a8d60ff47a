#pragma once

// SaveUtils: save-data objects loaded once per run and written as JSON files with backups.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "save/ISerializedData.h"
#include "save/SaveSettingsAttribute.h"
#include "save/SerializedData.h"

namespace kel {

template <class T>
concept SaveDataType =
    std::derived_from<T, SerializedData<T>> && std::default_initializable<T> && HasSaveSettings<T>;

// Save-data objects persisted as JSON files under <data folder>/KeltoGames/<fileName>/, each type in its own
// ring of backup files. Each type is read once per run and cached; the whole cache is written by SaveAll().
// Main thread only.
class SaveUtils {
public:
    static constexpr std::string_view kRootFolderName = "KeltoGames";
    // Ring files larger than this are treated as damaged without being read.
    static constexpr uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    static std::filesystem::path RootPath();
    static std::filesystem::path GetDirectory(std::string_view directoryName);

    // The object of type T, read from the newest readable file of its ring on first use. A reference stays
    // valid until the cache is emptied (ResetAllData or Reset).
    template <SaveDataType T>
    static T& Load() {
        if (ISerializedData* cached = Find(typeid(T))) return static_cast<T&>(*cached);
        return static_cast<T&>(LoadInto(typeid(T), T::saveSettings, [] { return std::make_unique<T>(); }));
    }

    // Writes every cached object, in cache order, to the next file of its ring that can be written (a slot
    // that cannot is skipped with one error line). When no file of a ring can be written the pass ends there
    // with a std::filesystem::filesystem_error that names the folder.
    static void SaveAll();
    // The error that ended the last SaveAll pass; empty when it wrote everything (or none ran yet).
    static const std::string& LastSaveError() { return lastSaveError_; }
    static void ClearLastSaveError() { lastSaveError_.clear(); }

    static void ResetAllData();
    static void DeleteAllSaveFiles();

    // Empties the cache; the earliest start-up hook calls it.
    static void Reset();

    // Creates the persistent "[Kelto] Auto Save" object that saves on focus loss, pause and quit; called once
    // by the start-up hook (SaveStartup). Needs a running engine.
    static void Instantiate();

    class AutoSaveMono;

    // Reads one file's text into `object` and runs OnAfterLoad; throws on any failure. Used by Load and by
    // the fuzz target.
    static void ReadInto(std::string_view text, ISerializedData& object);

private:
    static inline std::string lastSaveError_;

    using Factory = std::function<std::unique_ptr<ISerializedData>()>;

    static ISerializedData* Find(std::type_index type);
    static ISerializedData& LoadInto(std::type_index type, const SaveSettingsAttribute& settings,
                                     const Factory& factory);
    static std::filesystem::path GetFilePath(std::string_view fileName, int32_t fileIdx);
    // Every file of the type's ring, whatever the mode (development mode writes only the first).
    static std::vector<std::filesystem::path> RingPaths(const SaveSettingsAttribute& settings);
    static void RawSave(ISerializedData& serializedDataObject);
    static void DeleteDirectory(const std::filesystem::path& directory);
};

}  // namespace kel
