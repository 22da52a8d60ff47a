#pragma once

#include <bit>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel {

// Values in fixed-size chunks: appending never moves a stored value, so references into it stay valid.
// Chunks are never freed; owners lower numberOfItems directly to remove from the end.
template <class T>
class ECSChunkArray {
public:
    std::vector<std::unique_ptr<T[]>> itemArrays;
    int numberOfItems = 0;
    int chunkSize;

    ECSChunkArray(int chunkSize, int nChunks) : chunkSize(chunkSize) {
        if (chunkSize < 1)
            throw std::invalid_argument("ECSChunkArray: chunkSize must be at least 1, got " +
                                        std::to_string(chunkSize));
        if (std::has_single_bit(static_cast<unsigned>(chunkSize)))
            shift_ = std::countr_zero(static_cast<unsigned>(chunkSize));
        for (int i = 0; i < nChunks; ++i) itemArrays.push_back(NewChunk());
    }

    T& Add() {
        if (numberOfItems >= NumberOfChunks() * chunkSize) itemArrays.push_back(NewChunk());
        const int i = numberOfItems++;
        return itemArrays[static_cast<std::size_t>(ChunkOf(i))][static_cast<std::size_t>(PlaceOf(i))];
    }

    // Checks the chunk bounds only: rows past numberOfItems inside the last chunk hold leftovers.
    T& operator[](int i) {
        const int chunk = i < 0 ? -1 : ChunkOf(i);
        if (chunk < 0 || chunk >= NumberOfChunks())
            throw std::out_of_range("ECSChunkArray: index " + std::to_string(i) + " beyond " +
                                    std::to_string(NumberOfChunks()) + " chunks of " +
                                    std::to_string(chunkSize));
        return itemArrays[static_cast<std::size_t>(chunk)][static_cast<std::size_t>(PlaceOf(i))];
    }

    int NumberOfChunks() const { return static_cast<int>(itemArrays.size()); }
    // Start of chunk c; stays valid for the life of the array.
    T* Chunk(int c) { return itemArrays[static_cast<std::size_t>(c)].get(); }

private:
    std::unique_ptr<T[]> NewChunk() const {
        return std::make_unique<T[]>(static_cast<std::size_t>(chunkSize));
    }
    int ChunkOf(int i) const { return shift_ >= 0 ? i >> shift_ : i / chunkSize; }
    int PlaceOf(int i) const { return shift_ >= 0 ? i & (chunkSize - 1) : i % chunkSize; }

    int shift_ = -1;
};

}  // namespace kel
