// libFuzzer target: arbitrary bytes as the preferences file of the data folder, then every typed read and one
// write. The player can edit that file, so any content must either read or be set aside; crashes, leaks and
// sanitizer reports are findings.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f =
            std::filesystem::temp_directory_path() / ("pawpath-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        engine::Log::SetStderrEnabled(false);
        Folder();  // constructed before the handler is registered, so it is destroyed after it ran
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return true;
    }();
    (void)once;
    const std::filesystem::path& folder = Folder();
    const auto file = folder / engine::PreferenceStore::kFileName;
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::PreferenceStore store(folder);
    for (const char* key : {"a", "SoundOn", "", "values"}) (void)store.Find(key);
    store.Set("fuzz", 1);  // what was written must read back
    engine::PreferenceStore again(folder);
    if (!again.Find("fuzz")) __builtin_trap();
    return 0;
}
