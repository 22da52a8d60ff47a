#pragma once

// Preferences: stored integer, float and text values by key, kept in one file of the data folder.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored preferences: integer, float and text values by key in one file of the data folder, rewritten
// atomically (temporary file, flush, rename) after every change. A value read with another type than it was
// stored with reads as the default.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

// The store behind Preferences, one per data folder.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* kFileName = "preferences.json";

    explicit PreferenceStore(std::filesystem::path folder);

    const Value* Find(std::string_view key);
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear();
    std::filesystem::path FilePath() const { return folder_ / kFileName; }

private:
    void EnsureLoaded();
    void Write();

    std::filesystem::path folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool loaded_ = false;
};

}  // namespace engine
