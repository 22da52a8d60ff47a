/*
 * Inserts into and rebuilds the slot table. places_ holds only entry numbers, so growing it places
 * the entries anew without moving a bit set.
 */
#include "ecs/PendingBitSets.h"

#include <algorithm>

namespace kel {

BitSet& PendingBitSets::Insert(int slot, const BitSet& bits) {
    // At most half full, so probes stay short.
    if (std::size_t(used_ + 1) * 2 > places_.size()) Grow();
    const int entry = used_++;
    if (std::size_t(entry) == sets_.size()) {
        slots_.push_back(slot);
        placeOf_.push_back(0);
        sets_.push_back(bits);
    } else {
        slots_[std::size_t(entry)] = slot;
        sets_[std::size_t(entry)].Assign(bits);
    }
    Place(entry);
    return sets_[std::size_t(entry)];
}

void PendingBitSets::Place(int entry) {
    // The probe ends because Insert keeps at least half the places free.
    std::size_t p = Home(slots_[std::size_t(entry)]);
    while (places_[p] != 0) p = (p + 1) & mask_;
    places_[p] = entry + 1;
    placeOf_[std::size_t(entry)] = p;
}

void PendingBitSets::Grow() {
    // Eight entries fit 16 places; the ninth, (8 + 1) * 2 > 16, doubles them to 32.
    const std::size_t size = std::max<std::size_t>(16, places_.size() * 2);
    places_.assign(size, 0);
    mask_ = size - 1;
    for (int e = 0; e < used_; ++e) Place(e);
}

}  // namespace kel
