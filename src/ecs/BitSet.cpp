#include "ecs/BitSet.h"

#include <stdexcept>
#include <string>

namespace kel {

BitSet::BitSet(int numberOfWords) : sets(static_cast<std::size_t>(numberOfWords), 0u) {}

void BitSet::GetIdx(int componentPoolIdx, int& intIdx, int& bitIdx) {
    intIdx = componentPoolIdx / SetBitLenght;
    bitIdx = componentPoolIdx % SetBitLenght;
}

namespace {

// Word number of a component id, with the bit's mask; ids beyond the set's words are an error.
std::size_t Locate(int componentPoolIdx, std::size_t words, std::uint32_t& mask) {
    if (componentPoolIdx < 0 || static_cast<std::size_t>(componentPoolIdx) >= words * BitSet::SetBitLenght)
        throw std::out_of_range("BitSet: component id " + std::to_string(componentPoolIdx) + " beyond " +
                                std::to_string(words) + " words");
    int intIdx = 0;
    int bitIdx = 0;
    BitSet::GetIdx(componentPoolIdx, intIdx, bitIdx);
    mask = 1u << bitIdx;
    return static_cast<std::size_t>(intIdx);
}

}  // namespace

bool BitSet::IsBitSet(int componentPoolIdx) const {
    std::uint32_t mask = 0;
    return (sets[Locate(componentPoolIdx, sets.size(), mask)] & mask) != 0;
}

void BitSet::SetBit(int componentPoolIdx) {
    std::uint32_t mask = 0;
    sets[Locate(componentPoolIdx, sets.size(), mask)] |= mask;
}

void BitSet::ClearBit(int componentPoolIdx) {
    std::uint32_t mask = 0;
    sets[Locate(componentPoolIdx, sets.size(), mask)] &= ~mask;
}

void BitSet::ClearAll() {
    for (auto& word : sets) word = 0;
}

void BitSet::CheckSameLength(const BitSet& other) const {
    if (other.sets.size() < sets.size())
        throw std::out_of_range("BitSet: other set has " + std::to_string(other.sets.size()) +
                                " words, expected " + std::to_string(sets.size()));
}

bool BitSet::IsSame(const BitSet& other) const {
    CheckSameLength(other);
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i] != other.sets[i]) return false;
    return true;
}

bool BitSet::IsSubsetOf(const BitSet& other) const {
    CheckSameLength(other);
    for (std::size_t i = 0; i < sets.size(); ++i)
        if ((sets[i] & ~other.sets[i]) != 0) return false;
    return true;
}

bool BitSet::AnyMatchingBits(const BitSet& other) const {
    CheckSameLength(other);
    for (std::size_t i = 0; i < sets.size(); ++i)
        if ((sets[i] & other.sets[i]) != 0) return true;
    return false;
}

int BitSet::NumberOfSetBits() const {
    int count = 0;
    for (auto word : sets) count += std::popcount(word);
    return count;
}

std::uint32_t BitSet::Hash(const BitSet& bitSet) {
    std::uint32_t hash = 0;
    for (auto word : bitSet.sets) hash |= word;
    return hash;
}

}  // namespace kel
