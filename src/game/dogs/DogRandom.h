#pragma once

// DogRandom: the dogs' seeded random numbers.

#include <cstdint>
#include <random>

namespace game {

// The dogs' sound variation. Seeded once per run, so null-mode runs repeat.
class DogRandom {
public:
    static std::mt19937& Engine() {
        static std::mt19937 engine(20261223u);
        return engine;
    }
    // Uniform in [lo, hi], both inclusive.
    static float Range(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(Engine());
    }
    // Uniform index below count (count > 0).
    static std::size_t Index(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(Engine());
    }
};

}  // namespace game
