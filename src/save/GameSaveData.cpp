/*
 * Moves the game save between its live cache and the two parallel lists that the file stores,
 * where keys[i] belongs to jsonValues[i]. Loaded entries stay as text until GameSave::Get first
 * reads them.
 */
#include "save/GameSaveData.h"

#include <stdexcept>

namespace kel {

void GameSaveData::OnBeforeSave() {
    keys.clear();
    jsonValues.clear();
    keys.reserve(cache.Size());
    jsonValues.reserve(cache.Size());
    for (const auto& [key, entry] : cache) {
        keys.push_back(key);
        // An entry neither read nor set in this run goes back as its loaded text, without being
        // parsed.
        jsonValues.push_back(entry.value ? entry.value->ToJsonText() : entry.json);
    }
}

void GameSaveData::OnAfterLoad() {
    if (keys.size() < jsonValues.size())
        throw std::invalid_argument("member 'keys' has " + std::to_string(keys.size()) +
                                    " entries, fewer than the " + std::to_string(jsonValues.size()) +
                                    " of 'jsonValues'");
    // A key listed twice keeps its first position and takes the later text.
    for (size_t i = 0; i < jsonValues.size(); ++i)
        cache.InsertOrAssign(keys[i], CacheEntry{nullptr, jsonValues[i]});
}

void GameSaveData::WriteFields(nlohmann::ordered_json& document) const {
    document["keys"] = keys;
    document["jsonValues"] = jsonValues;
}

void GameSaveData::ReadFields(const nlohmann::ordered_json& document) {
    save_json::ReadStringList(document, "keys", keys);
    save_json::ReadStringList(document, "jsonValues", jsonValues);
}

}  // namespace kel
