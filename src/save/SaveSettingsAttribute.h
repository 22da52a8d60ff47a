#pragma once

// SaveSettingsAttribute: a save-data type's folder, file names and backup ring size.

#include <concepts>
#include <cstdint>
#include <string_view>

namespace kel {

// Per-type save descriptor: names the type's folder and files and sizes its ring of backup files.
// A save-data type declares it as `static constexpr SaveSettingsAttribute saveSettings{"name", n};`.
struct SaveSettingsAttribute {
    std::string_view fileName;
    int32_t backupNumber = 1;
};

template <class T>
concept HasSaveSettings = requires {
    { T::saveSettings } -> std::convertible_to<SaveSettingsAttribute>;
};

}  // namespace kel
