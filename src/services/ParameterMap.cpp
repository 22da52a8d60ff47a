/*
 * Hands out numeric identifiers for parameter keys, remembers the text behind each one, and owns
 * the single map that callers fill through New(). The registry is a function-local static shared
 * by Hash and GetKey; ToString goes back through it to turn identifiers into readable names.
 */
#include "services/ParameterMap.h"

#include <set>
#include <unordered_map>

namespace kel {
namespace {

struct KeyRegistry {
    int32_t hash = 0;
    std::set<std::string, std::less<>> keySet;
    std::unordered_map<int32_t, std::string> hashToKey;
};

// Created on first use, so that keys made during static initialisation (CommonKeys) find it ready.
KeyRegistry& Registry() {
    static KeyRegistry registry;
    return registry;
}

}  // namespace

int32_t ParameterMapHash(std::string_view key) {
    return ParameterMap::Hash(key);
}

// Despite the name this is a running counter, not a digest of the text: the first key gets 1, and
// the same text registered twice gets two identifiers that do not match each other in a map.
int32_t ParameterMap::Hash(std::string_view key) {
    auto& registry = Registry();
    ++registry.hash;
    registry.keySet.emplace(key);
    registry.hashToKey.emplace(registry.hash, std::string(key));
    return registry.hash;
}

const std::string& ParameterMap::GetKey(int32_t hash) {
    auto& registry = Registry();
    auto it = registry.hashToKey.find(hash);
    if (it == registry.hashToKey.end())
        throw std::out_of_range("ParameterMap::GetKey: expected the identifier of a known key, got " +
                                std::to_string(hash));
    return it->second;
}

ParameterMap& ParameterMap::New() {
    static ParameterMap shared;
    shared.values_.clear();  // keeps its capacity: sending an event allocates no map
    return shared;
}

std::string ParameterMap::ToString() const {
    std::string text = "Params: ";
    for (const auto& entry : values_) {
        text += GetKey(entry.hash);
        text += ':';
        text += entry.text(entry.value);
        text += ", ";
    }
    return text;
}

}  // namespace kel
