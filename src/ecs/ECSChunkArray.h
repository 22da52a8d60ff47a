#pragma once

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel {

// Values in fixed-size chunks: appending never moves a stored value, so references into it stay valid.
// Chunks are never freed; owners lower numberOfItems directly to remove from the end.
// Chunks are carved from blocks that make the chunk count four times as large, up to MaxBlockChunks chunks
// a block, so that neighbouring chunks sit next to each other in memory and a pass over them streams like
// one array (an archetype of 16,384 values is five blocks, not nine).
template <class T>
class ECSChunkArray {
public:
    static constexpr int MaxBlockChunks = 256;

    std::vector<T*> itemArrays;  // chunk starts
    int numberOfItems = 0;
    int chunkSize;

    ECSChunkArray(int chunkSize, int nChunks) : chunkSize(chunkSize), firstBlockEnd_(std::max(nChunks, 1)) {
        if (chunkSize < 1)
            throw std::invalid_argument("ECSChunkArray: chunkSize must be at least 1, got " +
                                        std::to_string(chunkSize));
        if (std::has_single_bit(static_cast<unsigned>(chunkSize)))
            shift_ = std::countr_zero(static_cast<unsigned>(chunkSize));
        if (nChunks > 0) {
            NewBlock(nChunks);
            for (int i = 0; i < nChunks; ++i) TakeChunk();
        }
    }

    T& Add() {
        if (numberOfItems >= capacity_) [[unlikely]]
            Grow();
        return Item(numberOfItems++);
    }

    // Room for one more element without growing in Add().
    void EnsureRoom() {
        if (numberOfItems >= capacity_) Grow();
    }

    // Element i without a bounds check, for callers that keep i inside the allocated chunks.
    T& Item(int i) const { return itemArrays[static_cast<std::size_t>(ChunkOf(i))][PlaceOf(i)]; }

    // Checks the chunk bounds only: rows past numberOfItems inside the last chunk hold leftovers.
    T& operator[](int i) {
        const int chunk = i < 0 ? -1 : ChunkOf(i);
        if (chunk < 0 || chunk >= NumberOfChunks()) [[unlikely]]
            ThrowOutOfRange(i);
        return itemArrays[static_cast<std::size_t>(chunk)][PlaceOf(i)];
    }

    int Capacity() const { return capacity_; }  // elements in the allocated chunks
    int NumberOfChunks() const { return static_cast<int>(itemArrays.size()); }
    // Start of chunk c; stays valid for the life of the array.
    T* Chunk(int c) const { return itemArrays[static_cast<std::size_t>(c)]; }
    // The end of the block after the one ending at chunk `end`, when the first block is one chunk: what
    // BlockEnd(end) gives then, without the look at the array (a pass walks the blocks in order).
    static constexpr int NextBlockEnd(int end) {
        return end < MaxBlockChunks ? end * 4 : end + MaxBlockChunks;
    }
    // The first chunk past the block that holds chunk c: chunks c to BlockEnd(c) - 1 follow each other in
    // memory. Worked out from the growth rule (blocks are made only when the chunks taken fill the last),
    // so a pass needs no look at the chunk starts to find its stretches.
    // Passes step with NextBlockEnd instead; this serves the checks of it.
    int BlockEnd(int c) const {
        int end = firstBlockEnd_;
        while (end <= c && end * 3 < MaxBlockChunks) end *= 4;
        if (end <= c) end += MaxBlockChunks * ((c - end) / MaxBlockChunks + 1);
        return end;
    }

private:
    // A new block makes the chunk count four times as large, at most MaxBlockChunks more (BlockEnd).
    [[gnu::noinline]] void Grow() {
        if (blockChunksLeft_ == 0) NewBlock(std::clamp(NumberOfChunks() * 3, 1, MaxBlockChunks));
        TakeChunk();
    }
    void NewBlock(int chunks) {
        blocks_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(chunks) * std::size_t(chunkSize)));
        blockNext_ = blocks_.back().get();
        blockChunksLeft_ = chunks;
    }
    void TakeChunk() {
        itemArrays.push_back(blockNext_);
        blockNext_ += chunkSize;
        --blockChunksLeft_;
        capacity_ += chunkSize;
    }
    int ChunkOf(int i) const { return shift_ >= 0 ? i >> shift_ : i / chunkSize; }
    int PlaceOf(int i) const { return shift_ >= 0 ? i & (chunkSize - 1) : i % chunkSize; }
    [[noreturn]] [[gnu::noinline]] void ThrowOutOfRange(int i) const {
        throw std::out_of_range("ECSChunkArray: index " + std::to_string(i) + " beyond " +
                                std::to_string(NumberOfChunks()) + " chunks of " + std::to_string(chunkSize));
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    T* blockNext_ = nullptr;
    int blockChunksLeft_ = 0;
    int shift_ = -1;
    int capacity_ = 0;   // elements in the allocated chunks
    int firstBlockEnd_;  // chunks in the first block (a first Grow of an empty array makes one)
};

}  // namespace kel
