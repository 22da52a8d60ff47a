#pragma once

// GameSaveData: the game save's entries, each held with its type.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "save/OrderedMap.h"
#include "save/SerializedData.h"

namespace kel {

// A typed value held without its type; it can still write its own JSON text at save time.
class ICachedValue {
public:
    virtual ~ICachedValue() = default;
    virtual std::type_index Type() const = 0;
    virtual std::string ToJsonText() const = 0;
};

template <class T>
class CachedValue final : public ICachedValue {
public:
    explicit CachedValue(T value) : value(std::move(value)) {}
    std::type_index Type() const override { return typeid(T); }
    // Invalid UTF-8 in a string is replaced, as in the whole file: one bad text must not fail every save.
    std::string ToJsonText() const override {
        return value.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    T value;
};

struct CacheEntry {
    // The typed value, or empty while it has been neither read nor set in this run.
    std::shared_ptr<ICachedValue> value;
    // The text read from the file; used only while `value` is empty.
    std::string json;
};

// The key/value game save. `keys` and `jsonValues` are what the file holds; `cache` is the live state, filled
// from the lists after a load and written back into them before a save.
class GameSaveData : public SerializedData<GameSaveData> {
public:
    static constexpr SaveSettingsAttribute saveSettings{"game_save", 3};

    std::vector<std::string> keys;
    std::vector<std::string> jsonValues;
    OrderedMap<std::string, CacheEntry> cache;  // not stored

    void OnBeforeSave() override;
    void OnAfterLoad() override;

protected:
    void WriteFields(nlohmann::ordered_json& document) const override;
    void ReadFields(const nlohmann::ordered_json& document) override;
};

}  // namespace kel
