#pragma once

// FloatRange: an edited range of floats with a random pick inside it.

#include <random>

#include "engine/FieldTable.h"

namespace kel {

// An edited range of floats, both ends included.
struct FloatRange {
    float minInclusive = 0.0f;
    float maxInclusive = 0.0f;

    // Uniform over [minInclusive, maxInclusive]; ends given the wrong way round are taken as the same range.
    float Random() const;
    float Random(std::mt19937& generator) const;
};

inline void Describe(engine::FieldTable<FloatRange>& t) {
    t.Add("minInclusive", &FloatRange::minInclusive).Add("maxInclusive", &FloatRange::maxInclusive);
}

}  // namespace kel
