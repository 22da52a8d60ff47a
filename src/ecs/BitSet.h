#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

namespace kel {

// Fixed-length set of component ids in unsigned 32-bit words. Up to InlineWords words live inside the
// record, so slot and archetype sets of this program need no allocation; longer sets keep a heap pointer
// in the same bytes (20 bytes in all, 4-aligned, since every entity slot holds one). Copies own their
// words (Clone() is the explicit form); every component bit set of a run has the same length (BitSetFactory).
class BitSet {
public:
    static constexpr int SetBitLenght = 32;
    static constexpr int InlineWords = 4;

    BitSet() = default;
    explicit BitSet(int numberOfWords) : count_(numberOfWords) {
        if (count_ > InlineWords) SetHeap(new std::uint32_t[std::size_t(count_)]());
    }
    BitSet(const BitSet& other) : BitSet(other.count_) { std::copy_n(other.Data(), count_, Data()); }
    ~BitSet() {
        if (count_ > InlineWords) delete[] Heap();
    }
    BitSet(BitSet&& other) noexcept { Take(other); }
    BitSet& operator=(const BitSet& other) {
        if (this != &other) {
            BitSet copy(other);
            Take(copy);
        }
        return *this;
    }
    BitSet& operator=(BitSet&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

    // The words; bit k of the set is bit (k mod 32) of word k / 32.
    std::span<std::uint32_t> Words() { return {Data(), std::size_t(count_)}; }
    std::span<const std::uint32_t> Words() const { return {Data(), std::size_t(count_)}; }
    int WordCount() const { return count_; }

    static void GetIdx(int componentPoolIdx, int& intIdx, int& bitIdx) {
        intIdx = componentPoolIdx / SetBitLenght;
        bitIdx = componentPoolIdx % SetBitLenght;
    }

    [[gnu::always_inline]] bool IsBitSet(int componentPoolIdx) const {
        CheckId(componentPoolIdx);
        const auto k = static_cast<unsigned>(componentPoolIdx);
        return (Data()[k / 32u] >> (k % 32u) & 1u) != 0;
    }
    [[gnu::always_inline]] void SetBit(int componentPoolIdx) {
        CheckId(componentPoolIdx);
        const auto k = static_cast<unsigned>(componentPoolIdx);
        if (InHalves()) [[likely]]
            return SetHalf(int(k / 64u), Half(int(k / 64u)) | std::uint64_t{1} << (k % 64u));
        Data()[k / 32u] |= 1u << (k % 32u);
    }
    [[gnu::always_inline]] void ClearBit(int componentPoolIdx) {
        CheckId(componentPoolIdx);
        const auto k = static_cast<unsigned>(componentPoolIdx);
        if (InHalves()) [[likely]]
            return SetHalf(int(k / 64u), Half(int(k / 64u)) & ~(std::uint64_t{1} << (k % 64u)));
        Data()[k / 32u] &= ~(1u << (k % 32u));
    }
    // Clears the set and sets exactly the given ids. An inline set's words are worked out in registers
    // and written once: a read-modify-write of words just cleared waits on the clearing stores.
    // Forced inline with its rare case out of line: with SetBit inlined into that case GCC stopped
    // inlining SetOnly into For, which doubled a For's fixed cost.
    template <class... Ids>
    [[gnu::always_inline]] void SetOnly(Ids... ids) {
        (CheckId(ids), ...);
        if (count_ > InlineWords) [[unlikely]]
            return SetOnlyOnHeap(ids...);
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        ((low |= unsigned(ids) < 64u ? std::uint64_t{1} << (unsigned(ids) & 63u) : 0u,
          high |= unsigned(ids) >= 64u ? std::uint64_t{1} << (unsigned(ids) & 63u) : 0u),
         ...);
        std::memcpy(inline_, &low, sizeof low);
        std::memcpy(inline_ + 2, &high, sizeof high);
    }
    template <class... Ids>
    [[gnu::noinline]] void SetOnlyOnHeap(Ids... ids) {
        ClearAll();
        (SetBit(ids), ...);
    }
    void ClearAll() {
        if (count_ <= InlineWords) [[likely]] {
            std::fill_n(inline_, InlineWords, 0u);
            return;
        }
        std::uint32_t* words = Data();
        for (int i = 0; i < count_; ++i) words[i] = 0;
    }

    // Comparisons run over this set's words, reading the other set at the same word numbers.
    [[gnu::always_inline]] bool IsSame(const BitSet& other) const {
        CheckLength(other);
        if (BothInline(other)) [[likely]]
            return (Half(0) ^ other.Half(0)) == 0 && (Half(1) ^ other.Half(1)) == 0;
        const std::uint32_t* a = Data();
        const std::uint32_t* b = other.Data();
        for (int i = 0; i < count_; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    [[gnu::always_inline]] bool IsSubsetOf(const BitSet& other) const {
        CheckLength(other);
        if (BothInline(other)) [[likely]]
            return ((Half(0) & ~other.Half(0)) | (Half(1) & ~other.Half(1))) == 0;
        const std::uint32_t* a = Data();
        const std::uint32_t* b = other.Data();
        for (int i = 0; i < count_; ++i)
            if ((a[i] & ~b[i]) != 0) return false;
        return true;
    }
    bool AnyMatchingBits(const BitSet& other) const {
        CheckLength(other);
        if (BothInline(other)) [[likely]]
            return ((Half(0) & other.Half(0)) | (Half(1) & other.Half(1))) != 0;
        const std::uint32_t* a = Data();
        const std::uint32_t* b = other.Data();
        for (int i = 0; i < count_; ++i)
            if ((a[i] & b[i]) != 0) return true;
        return false;
    }

    BitSet Clone() const { return *this; }
    // Copies other's words into this set, in place when both have the same length (no allocation).
    void Assign(const BitSet& other) {
        if (count_ != other.count_) {
            *this = other;
            return;
        }
        if (count_ <= InlineWords) [[likely]] {
            std::copy_n(other.inline_, InlineWords, inline_);
            return;
        }
        std::copy_n(other.Heap(), count_, Heap());
    }
    int NumberOfSetBits() const {
        int n = 0;
        for (auto word : Words()) n += std::popcount(word);
        return n;
    }
    // OR of all words: only a bucket key, sets that differ in which word a bit lives in hash alike.
    static std::uint32_t Hash(const BitSet& bitSet) {
        std::uint32_t hash = 0;
        for (auto word : bitSet.Words()) hash |= word;
        return hash;
    }

    // The ids of the set bits in ascending order; allocates nothing.
    class SetBitIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        SetBitIterator() = default;
        SetBitIterator(const BitSet* set, int word) : set_(set), word_(word) { Settle(); }
        int operator*() const { return word_ * SetBitLenght + std::countr_zero(bits_); }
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
            const auto words = set_->Words();
            while (word_ < int(words.size()) && words[std::size_t(word_)] == 0) ++word_;
            bits_ = word_ < int(words.size()) ? words[std::size_t(word_)] : 0;
        }
        const BitSet* set_ = nullptr;
        int word_ = 0;
        std::uint32_t bits_ = 0;
    };
    struct SetBitRange {
        const BitSet* set;
        SetBitIterator begin() const { return SetBitIterator(set, 0); }
        SetBitIterator end() const { return SetBitIterator(set, set->WordCount()); }
    };
    SetBitRange Iterate() const { return SetBitRange{this}; }

private:
    std::uint32_t* Data() { return count_ > InlineWords ? Heap() : inline_; }
    const std::uint32_t* Data() const { return count_ > InlineWords ? Heap() : inline_; }
    // Inline sets keep their unused words at zero, so two inline sets of one length (every component set
    // of a run) compare as two 64-bit halves.
    bool BothInline(const BitSet& other) const { return count_ == other.count_ && count_ <= InlineWords; }
    std::uint64_t Half(int h) const {
        std::uint64_t v;
        std::memcpy(&v, inline_ + 2 * h, sizeof v);
        return v;
    }
    // An inline set's bits are written a 64-bit half at a time, as IsSame reads them: a comparison right
    // after a write then takes the value from the store, where a 32-bit write followed by a 64-bit read
    // stalls until the store has reached the cache. On little-endian machines bit k of half h is bit k % 32
    // of word 2h + (k % 64) / 32, as in the word layout.
    bool InHalves() const { return std::endian::native == std::endian::little && count_ <= InlineWords; }
    void SetHalf(int h, std::uint64_t v) { std::memcpy(inline_ + 2 * h, &v, sizeof v); }
    std::uint32_t* Heap() const {
        std::uint32_t* p;
        std::memcpy(&p, inline_, sizeof p);
        return p;
    }
    void SetHeap(std::uint32_t* p) { std::memcpy(inline_, &p, sizeof p); }
    // Takes other's words (or its heap pointer) and leaves it empty; drops this set's own heap words.
    void Take(BitSet& other) noexcept {
        if (count_ > InlineWords) delete[] Heap();
        count_ = other.count_;
        std::copy_n(other.inline_, InlineWords, inline_);
        other.count_ = 0;
        std::fill_n(other.inline_, InlineWords, 0u);
    }
    void CheckId(int componentPoolIdx) const {
        if (static_cast<unsigned>(componentPoolIdx) >= static_cast<unsigned>(count_) * SetBitLenght)
            [[unlikely]]
            ThrowIdOutOfRange(componentPoolIdx);
    }
    void CheckLength(const BitSet& other) const {
        if (other.count_ < count_) [[unlikely]]
            ThrowLengthMismatch(other.count_);
    }
    [[noreturn]] void ThrowIdOutOfRange(int componentPoolIdx) const;
    [[noreturn]] void ThrowLengthMismatch(int otherWords) const;

    int count_ = 0;
    std::uint32_t inline_[InlineWords] = {};  // the words, or (count_ > InlineWords) the heap pointer's bytes
};
static_assert(sizeof(std::uint32_t*) <= sizeof(std::uint32_t) * BitSet::InlineWords);

}  // namespace kel
