#pragma once

// ParameterMapKey<T>: a typed key of a ParameterMap.

#include <cstdint>
#include <string_view>

namespace kel {

int32_t ParameterMapHash(std::string_view key);

// A typed key of a ParameterMap. Each construction registers anew, so keys are made once, as static values.
template <class T>
struct ParameterMapKey {
    int32_t hash;

    explicit ParameterMapKey(std::string_view key) : hash(ParameterMapHash(key)) {}
};

}  // namespace kel
