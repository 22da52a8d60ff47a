#pragma once

#include <cstdint>
#include <vector>

#include "ecs/BitSet.h"

namespace kel {

// The bit sets of the few slots whose bits run ahead of their archetype's: a playback sets every record's
// bit before it moves any entity, and a caller may prepare an archetype before moving an entity there.
// Every other slot's bits are its archetype's, so a slot keeps none of its own. A flat table by slot index
// (linear probing); emptying it keeps the storage, so a steady frame's playback allocates nothing.
class PendingBitSets {
public:
    bool Empty() const { return used_ == 0; }
    int Count() const { return used_; }

    // The pending set of slot, or null.
    BitSet* Find(int slot) {
        if (used_ == 0) return nullptr;
        for (std::size_t p = Home(slot);; p = (p + 1) & mask_) {
            const int entry = places_[p] - 1;
            if (entry < 0) return nullptr;
            if (slots_[std::size_t(entry)] == slot) return &sets_[std::size_t(entry)];
        }
    }
    // A new pending set for slot (which has none), a copy of bits. Earlier references into the table may
    // not survive it.
    BitSet& Insert(int slot, const BitSet& bits);
    // Drops the entries for which keep(slot, bits) is false; keeps the storage.
    template <class Keep>
    void DropUnless(const Keep& keep) {
        int kept = 0;
        for (int e = 0; e < used_; ++e) {
            places_[placeOf_[std::size_t(e)]] = 0;
            if (!keep(slots_[std::size_t(e)], sets_[std::size_t(e)])) continue;
            if (kept != e) {
                slots_[std::size_t(kept)] = slots_[std::size_t(e)];
                sets_[std::size_t(kept)].Assign(sets_[std::size_t(e)]);
            }
            ++kept;
        }
        used_ = kept;
        for (int e = 0; e < used_; ++e) Place(e);
    }

private:
    // The slot index itself: a batch changes runs of neighbouring slots, which then take neighbouring
    // places without collisions.
    std::size_t Home(int slot) const { return std::size_t(std::uint32_t(slot)) & mask_; }
    void Place(int entry);
    void Grow();

    std::vector<int> places_;           // entry + 1, or 0 for a free place; a power of two long
    std::vector<int> slots_;            // by entry
    std::vector<std::size_t> placeOf_;  // by entry: its place in places_
    std::vector<BitSet> sets_;          // by entry; sets past used_ are kept for reuse
    std::size_t mask_ = 0;
    int used_ = 0;
};

}  // namespace kel
