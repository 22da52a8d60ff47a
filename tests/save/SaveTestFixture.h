#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "save/DataEntry.h"
#include "save/SaveEnvironment.h"
#include "save/SaveUtils.h"

namespace kel::test {

// The two entries the suites read and write.
inline const DataEntry<int> kLevel("last_unlocked_level", 1);
inline const DataEntry<bool> kSound("SoundOn", true);

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Makes everything below `path` writable again so that the temporary folder can be removed.
inline void MakeWritable(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) return;
    ::chmod(path.c_str(), 0755);
    if (fs::is_directory(path, ec))
        for (const auto& entry : fs::directory_iterator(path, ec)) MakeWritable(entry.path());
}

struct LogLine {
    SaveLogLevel level;
    std::string text;
};

// A fresh data folder per test, the save cache emptied before and after, and every log line captured.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pawpath-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        dataFolder = base / "data";
        fs::create_directories(dataFolder);
        Configure(false);
        SaveUtils::Reset();
    }

    void TearDown() override {
        SaveUtils::Reset();
        MakeWritable(base);
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    void Configure(bool developmentMode) {
        SaveEnvironment environment;
        environment.dataFolder = dataFolder;
        environment.applicationVersion = "1.2.3";
        environment.developmentMode = developmentMode;
        environment.log = [this](SaveLogLevel level, std::string_view text) {
            logs.push_back({level, std::string(text)});
        };
        SaveEnvironment::Set(environment);
    }

    fs::path Dir() const { return fs::weakly_canonical(dataFolder) / "KeltoGames" / "game_save"; }
    fs::path File(int index) const { return Dir() / ("game_save_" + std::to_string(index) + ".data"); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : logs)
            if (line.level == SaveLogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    // Drops the cache so that the next Load reads the files again, as a new run would.
    static void NewRun() { SaveUtils::Reset(); }

    fs::path base;
    fs::path dataFolder;
    std::vector<LogLine> logs;
};

// Writes a ring file and gives it a modification time `age` seconds in the past, so that tests fix the order.
inline void WriteAged(const fs::path& path, const std::string& text, int age) {
    WriteText(path, text);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
}

inline std::string GameSaveText(int index, int level) {
    return R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":)" + std::to_string(index) +
           R"(,"keys":["last_unlocked_level"],"jsonValues":["{\"data\":)" + std::to_string(level) + R"(}"]})";
}

}  // namespace kel::test
