/*
 * Folds each byte into a 32-bit hash by xor, then a multiplication that wraps.
 */
#include "engine/animation/StateHash.h"

namespace engine {

std::int32_t StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from being sign-extended into the upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace engine
