#pragma once

// SerializedDictionary: a hash map stored as two parallel lists.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "save/OrderedMap.h"

namespace kel {

// A hash map that a serialiser can store as two parallel lists. Enumerates in insertion order so that what is
// written does not change from run to run.
template <class K, class V>
class SerializedDictionary : public OrderedMap<K, V> {
public:
    // Run before the object is serialised.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Run after it was deserialised: rebuilds the map from the lists.
    void OnAfterDeserialize() {
        this->Clear();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i >= values.size())
                throw std::invalid_argument("SerializedDictionary: 'values' has " +
                                            std::to_string(values.size()) + " entries, fewer than the " +
                                            std::to_string(keys.size()) + " of 'keys'");
            if (!this->TryAdd(keys[i], values[i]))
                throw std::invalid_argument("SerializedDictionary: duplicate key at index " +
                                            std::to_string(i) + KeyText(keys[i]));
        }
    }

    V& operator[](const K& key) {
        if (V* value = this->Find(key)) return *value;
        return this->InsertOrAssign(key, V{});
    }

    const V& At(const K& key) const {
        if (const V* value = this->Find(key)) return *value;
        throw std::out_of_range(
            "SerializedDictionary::At: expected a key that is present, got one that is not" + KeyText(key));
    }

    // The serialised form; kept in step only by the two hooks above.
    std::vector<K> keys;
    std::vector<V> values;

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_convertible_v<const K&, std::string>)
            return " '" + std::string(key) + "'";
        else if constexpr (std::is_arithmetic_v<K>)
            return " " + std::to_string(key);
        else
            return "";
    }
};

}  // namespace kel
