#pragma once

// StringToHash: the stable hash of an animator state name.

#include <cstdint>
#include <string_view>

namespace engine {

// Hash of an animator state name: 32-bit FNV-1a over the name's bytes, read as a signed value. Stable across
// runs and builds, so hashes may be stored or computed at static initialisation.
std::int32_t StringToHash(std::string_view name);

}  // namespace engine
