#pragma once

#include "ecs/BitSet.h"

namespace kel {

// Sizes every component bit set of the run alike, from the number of registered component types.
class BitSetFactory {
public:
    static inline int singleMaskLength = -1;

    static int ComponentNumberOfSets();
    static BitSet CreateComponentBitSet();
    // Words needed for ids 0 .. n - 1.
    static int WordsFor(int n) { return n / BitSet::SetBitLenght + (n % BitSet::SetBitLenght != 0 ? 1 : 0); }
};

}  // namespace kel
