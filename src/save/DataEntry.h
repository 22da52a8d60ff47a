#pragma once

// DataEntry<T>: a named, typed game-save value with a default.

#include <string>
#include <utility>

#include "save/EntryData.h"
#include "save/GameSave.h"

namespace kel {

// A named, typed game-save value with a default. All declarations that share a key use the same T.
template <class T>
struct DataEntry {
    std::string key;
    T defaultValue;

    DataEntry(std::string key, T defaultValue) : key(std::move(key)), defaultValue(std::move(defaultValue)) {}

    T V() const { return GameSave::Get<EntryData<T>>(key, EntryData<T>(defaultValue)).data; }
    void V(T value) const { GameSave::Set<EntryData<T>>(key, EntryData<T>(std::move(value))); }
};

}  // namespace kel
