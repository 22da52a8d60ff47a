#pragma once

#include <cstdint>

namespace kel::detail {

// Finaliser of MurmurHash3: spreads every input bit over the whole word.
constexpr std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

constexpr std::uint32_t HashSeed = 0x9e3779b9u;

constexpr std::uint32_t Combine32(std::uint32_t seed, std::uint32_t value) {
    return Mix32(seed ^ (Mix32(value) + 0x7f4a7c15u + (seed << 6) + (seed >> 2)));
}

}  // namespace kel::detail
