/*
 * Out-of-line throwing ends of BitSet's id and length checks; both messages give the set's size in
 * words, so 2 words means ids 0 to 63.
 */
#include "ecs/BitSet.h"

#include <stdexcept>
#include <string>

namespace kel {

void BitSet::ThrowIdOutOfRange(int componentPoolIdx) const {
    throw std::out_of_range("BitSet: component id " + std::to_string(componentPoolIdx) + " beyond " +
                            std::to_string(count_) + " words");
}

void BitSet::ThrowLengthMismatch(int otherWords) const {
    throw std::out_of_range("BitSet: other set has " + std::to_string(otherWords) + " words, expected " +
                            std::to_string(count_));
}

}  // namespace kel
