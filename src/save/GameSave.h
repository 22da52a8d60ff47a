#pragma once

// GameSave: typed access to the game save's entries.

#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "save/GameSaveData.h"
#include "save/InvalidCastError.h"
#include "save/SaveEnvironment.h"
#include "save/SaveJson.h"
#include "save/SaveUtils.h"

namespace kel {

// Typed access to the game save. T is the stored record type (EntryData<U>): it has ToJson() and a static
// FromJson(json). Nothing touches the disk here; the auto-save writes the whole save.
class GameSave {
public:
    template <class T>
    static T Get(const std::string& key, const T& defaultValue) {
        GameSaveData& save = SaveUtils::Load<GameSaveData>();
        CacheEntry* entry = save.cache.Find(key);
        if (entry == nullptr) {
            Set<T>(key, defaultValue);
            return defaultValue;
        }
        if (!entry->value) {
            try {
                entry->value = std::make_shared<CachedValue<T>>(T::FromJson(save_json::Parse(entry->json)));
            } catch (const std::exception& e) {
                // A value this build cannot read (edited, or written by another build) must not stop the
                // game: it gives way to the default, which the next save writes over it.
                SaveEnvironment::LogError("[GameSave] Stored value of '" + key + "' cannot be read as " +
                                          T::TypeLabel() + " (" + e.what() + "); using the default");
                entry->value = std::make_shared<CachedValue<T>>(defaultValue);
                return defaultValue;
            }
        }
        if (entry->value->Type() != typeid(T))
            throw InvalidCastError("[GameSave] key '" + key + "' holds another type than " + T::TypeLabel());
        return static_cast<const CachedValue<T>&>(*entry->value).value;
    }

    template <class T>
    static void Set(const std::string& key, const T& value) {
        GameSaveData& save = SaveUtils::Load<GameSaveData>();
        auto boxed = std::make_shared<CachedValue<T>>(value);
        if (CacheEntry* entry = save.cache.Find(key)) {
            entry->value = std::move(boxed);
            return;
        }
        save.cache.InsertOrAssign(key, CacheEntry{std::move(boxed), {}});
    }
};

}  // namespace kel
