// libFuzzer target for the save reader: arbitrary bytes as a game-save file, then every typed read and a
// save/re-read round trip. Nothing here may crash, leak or throw past the reader's own error path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "save/DataEntry.h"
#include "save/GameSaveData.h"
#include "save/SaveJson.h"
#include "save/SaveUtils.h"

namespace {

template <class T>
void ReadAll(kel::GameSaveData& save) {
    for (auto& [key, entry] : save.cache) {
        if (entry.value) continue;
        try {
            (void)kel::EntryData<T>::FromJson(kel::save_json::Parse(entry.json));
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kel::GameSaveData save;
    try {
        kel::SaveUtils::ReadInto(text, save);
    } catch (const std::exception&) {
        return 0;  // reported as a corrupted file by the loader
    }
    ReadAll<int>(save);
    ReadAll<bool>(save);
    ReadAll<std::string>(save);
    ReadAll<double>(save);

    // What was read must write out and read back to the same lists.
    save.OnBeforeSave();
    const std::string written = kel::save_json::Dump(save.ToJson(), false);
    kel::GameSaveData again;
    try {
        kel::SaveUtils::ReadInto(written, again);
    } catch (const std::exception&) {
        std::abort();
    }
    again.OnBeforeSave();
    if (again.keys != save.keys || again.jsonValues != save.jsonValues) std::abort();
    return 0;
}
