/*
 * Caches one word count at first use: 32 registered types make NumberOfComponents() return 33,
 * hence 2 words.
 */
#include "ecs/BitSetFactory.h"

#include "ecs/ComponentIdManager.h"

namespace kel {

int BitSetFactory::ComponentNumberOfSets() {
    if (singleMaskLength == -1) singleMaskLength = WordsFor(ComponentIdManager::NumberOfComponents());
    return singleMaskLength;
}

BitSet BitSetFactory::CreateComponentBitSet() {
    return BitSet(ComponentNumberOfSets());
}

}  // namespace kel
