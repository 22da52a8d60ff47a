#include "core/FloatRange.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kel {

float FloatRange::Random() const {
    static std::mt19937 generator{std::random_device{}()};
    return Random(generator);
}

float FloatRange::Random(std::mt19937& generator) const {
    float lo = minInclusive, hi = maxInclusive;
    if (lo > hi) std::swap(lo, hi);  // a reversed range would be undefined for the distribution
    if (lo == hi) return lo;
    // The distribution leaves out its upper end; the next float up puts maxInclusive inside.
    const float upper = std::nextafter(hi, std::numeric_limits<float>::infinity());
    std::uniform_real_distribution<float> distribution(lo, std::isfinite(upper) ? upper : hi);
    const float value = distribution(generator);
    return value > hi ? hi : value;
}

}  // namespace kel
