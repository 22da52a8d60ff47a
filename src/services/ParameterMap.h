#pragma once

// ParameterMap: typed keys to values describing an event or a placement.

#include <any>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "save/InvalidCastError.h"
#include "services/ParameterMapKey.h"

namespace kel {

// An event or placement description: typed keys to values, in insertion order. There is one shared map; New()
// empties and returns it, so a map stays valid only until the next New() anywhere. Main thread only.
class ParameterMap {
public:
    ParameterMap(const ParameterMap&) = delete;
    ParameterMap& operator=(const ParameterMap&) = delete;

    static int32_t Hash(std::string_view key);
    // Throws std::out_of_range for an identifier that was never registered.
    static const std::string& GetKey(int32_t hash);
    static ParameterMap& New();

    template <class T>
    ParameterMap& Set(const ParameterMapKey<T>& key, std::type_identity_t<T> value) {
        for (auto& entry : values_) {
            if (entry.hash == key.hash) {
                entry.value = std::move(value);
                entry.text = &TextOf<T>;
                return *this;
            }
        }
        values_.push_back({key.hash, std::any(std::move(value)), &TextOf<T>});
        return *this;
    }

    // Throws std::out_of_range when the key is not present, InvalidCastError when it holds another type.
    template <class T>
    const T& Get(const ParameterMapKey<T>& key) const {
        const Entry* entry = FindEntry(key.hash);
        if (entry == nullptr)
            throw std::out_of_range("ParameterMap::Get: expected key '" + GetKey(key.hash) +
                                    "' to be present, got no value");
        const T* value = std::any_cast<T>(&entry->value);
        if (value == nullptr)
            throw InvalidCastError("ParameterMap::Get: expected key '" + GetKey(key.hash) +
                                   "' to hold the asked type, got another");
        return *value;
    }

    template <class T>
    bool TryGet(const ParameterMapKey<T>& key, T& value) const {
        const Entry* entry = FindEntry(key.hash);
        const T* stored = entry == nullptr ? nullptr : std::any_cast<T>(&entry->value);
        value = stored == nullptr ? T{} : *stored;
        return stored != nullptr;
    }

    template <class T>
    bool Has(const ParameterMapKey<T>& key) const {
        return FindEntry(key.hash) != nullptr;
    }

    // "Params: " then "key:value, " for each entry in insertion order.
    std::string ToString() const;

    size_t Count() const { return values_.size(); }

private:
    ParameterMap() = default;

    struct Entry {
        int32_t hash;
        std::any value;
        std::string (*text)(const std::any&);
    };

    const Entry* FindEntry(int32_t hash) const {
        for (const auto& entry : values_)
            if (entry.hash == hash) return &entry;
        return nullptr;
    }

    template <class T>
    static std::string TextOf(const std::any& value) {
        const T& v = *std::any_cast<T>(&value);
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, result.ptr);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else {
            return "?";
        }
    }

    std::vector<Entry> values_;
};

}  // namespace kel
