#pragma once

#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

namespace kel {

// Fixed-length set of component ids in unsigned 32-bit words. Copies own their words (Clone() is the
// explicit form); every component bit set of a run has the same length, see BitSetFactory.
class BitSet {
public:
    static constexpr int SetBitLenght = 32;

    std::vector<std::uint32_t> sets;

    BitSet() = default;
    explicit BitSet(int numberOfWords);

    static void GetIdx(int componentPoolIdx, int& intIdx, int& bitIdx);

    bool IsBitSet(int componentPoolIdx) const;
    void SetBit(int componentPoolIdx);
    void ClearBit(int componentPoolIdx);
    void ClearAll();

    bool IsSame(const BitSet& other) const;
    bool IsSubsetOf(const BitSet& other) const;
    bool AnyMatchingBits(const BitSet& other) const;

    BitSet Clone() const { return *this; }
    int NumberOfSetBits() const;
    static std::uint32_t Hash(const BitSet& bitSet);

    // The ids of the set bits in ascending order; allocates nothing.
    class SetBitIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        SetBitIterator() = default;
        SetBitIterator(const BitSet* set, std::size_t word) : set_(set), word_(word) { Settle(); }
        int operator*() const { return static_cast<int>(word_) * SetBitLenght + std::countr_zero(bits_); }
        SetBitIterator& operator++() {
            bits_ &= bits_ - 1;
            if (bits_ == 0) {
                ++word_;
                Settle();
            }
            return *this;
        }
        SetBitIterator operator++(int) {
            SetBitIterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const SetBitIterator& a, const SetBitIterator& b) {
            return a.word_ == b.word_ && a.bits_ == b.bits_;
        }

    private:
        void Settle() {
            while (word_ < set_->sets.size() && set_->sets[word_] == 0) ++word_;
            bits_ = word_ < set_->sets.size() ? set_->sets[word_] : 0;
        }
        const BitSet* set_ = nullptr;
        std::size_t word_ = 0;
        std::uint32_t bits_ = 0;
    };
    struct SetBitRange {
        const BitSet* set;
        SetBitIterator begin() const { return SetBitIterator(set, 0); }
        SetBitIterator end() const { return SetBitIterator(set, set->sets.size()); }
    };
    SetBitRange Iterate() const { return SetBitRange{this}; }

private:
    void CheckSameLength(const BitSet& other) const;
};

}  // namespace kel
