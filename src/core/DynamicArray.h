#pragma once

// DynamicArray<T>: a growable array of value records that hands out references to its slots, and its
// enumerator.

#include <bit>
#include <climits>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel {

template <class T>
class DynamicArray;

// Forward enumeration over the used slots; the count is read at every step.
template <class T>
struct DynamicArrayEnumerator {
    DynamicArray<T>* dynamicArray = nullptr;
    int currentIndex = -1;

    bool MoveNext() { return dynamicArray != nullptr && ++currentIndex < dynamicArray->Count(); }
    T& Current() const { return (*dynamicArray)[currentIndex]; }
    void Reset() { currentIndex = -1; }
    void Dispose() {
        currentIndex = -1;
        dynamicArray = nullptr;
    }
};

// Growable array of value records that hands out references to its slots for updates in place.
//
// Slots live in blocks that never move: growing adds a block as large as the whole array so far (the
// capacity doubles) instead of copying into a new buffer. A reference from Add() or operator[] therefore
// stays valid across growth, for as long as the array lives. It names a slot, not a record: RemoveAt()
// and Insert() shift records between slots.
//
// Slots are not cleared when handed out again: Add() returns whatever the slot held (a default record in
// fresh storage, or the leftover of an earlier removal), and the caller fills every field.
template <class T>
class DynamicArray {
public:
    explicit DynamicArray(int initSize = 1) : firstBlockSize_(initSize < 1 ? 1 : initSize) {
        blocks_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(firstBlockSize_)));
        capacity_ = firstBlockSize_;
    }

    DynamicArray(const DynamicArray& other) : DynamicArray(other.firstBlockSize_) { CopyFrom(other); }
    DynamicArray& operator=(const DynamicArray& other) {
        if (this != &other) {
            DynamicArray copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    DynamicArray(DynamicArray&&) noexcept = default;
    DynamicArray& operator=(DynamicArray&&) noexcept = default;

    // Any slot below the capacity, used or not; std::out_of_range beyond it.
    T& operator[](int i) { return Slot(CheckSlot(i)); }
    const T& operator[](int i) const { return const_cast<DynamicArray&>(*this).Slot(CheckSlot(i)); }

    // The slot at the end, taken into use; the array doubles first when it is full.
    T& Add() {
        if (count_ == capacity_) Grow();
        return Slot(count_++);
    }

    // Removes slot idx (0 <= idx < Count), keeping the order of the rest.
    void RemoveAt(int idx) {
        CheckUsed(idx, count_, "RemoveAt");
        --count_;
        for (int i = idx; i < count_; ++i) Slot(i) = std::move(Slot(i + 1));
    }

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    bool IsReadOnly() const { return false; }

    std::string ToString() const { return "DynamicArray[" + std::to_string(count_) + "]"; }

    // List operations by value.
    T Get(int i) const { return (*this)[i]; }
    void Set(int i, const T& item) { (*this)[i] = item; }

    // Stores item at index (0 <= index <= Count), moving the slots from index up by one place.
    void Insert(int index, const T& item) {
        CheckUsed(index, count_ + 1, "Insert");
        T value = item;  // item may live in this array
        Add();
        for (int i = count_ - 1; i > index; --i) Slot(i) = std::move(Slot(i - 1));
        Slot(index) = std::move(value);
    }

    int IndexOf(const T& item) const {
        for (int i = 0; i < count_; ++i)
            if (ConstSlot(i) == item) return i;
        return -1;
    }

    bool Remove(const T& item) {
        int idx = IndexOf(item);
        if (idx < 0) return false;
        RemoveAt(idx);
        return true;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // Count 0; the slots keep their records.
    void Clear() { count_ = 0; }

    // Copies the used slots into array from arrayIndex on.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
            array.size() - static_cast<std::size_t>(arrayIndex) < static_cast<std::size_t>(count_))
            throw std::out_of_range("DynamicArray::CopyTo: expected an arrayIndex leaving room for " +
                                    std::to_string(count_) + " items in an array of " +
                                    std::to_string(array.size()) + ", got " + std::to_string(arrayIndex));
        for (int i = 0; i < count_; ++i) array[static_cast<std::size_t>(arrayIndex + i)] = ConstSlot(i);
    }

    DynamicArrayEnumerator<T> GetEnumerator() { return DynamicArrayEnumerator<T>{this, -1}; }

    // Range-for over the used slots; the end is the count at each step, so records added meanwhile are
    // visited too.
    template <bool IsConst>
    class Iterator {
    public:
        using Array = std::conditional_t<IsConst, const DynamicArray, DynamicArray>;
        using Ref = std::conditional_t<IsConst, const T&, T&>;
        Iterator(Array* array, int index) : array_(array), index_(index) {}
        Ref operator*() const { return (*array_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(std::default_sentinel_t) const { return index_ < array_->Count(); }
        bool operator==(std::default_sentinel_t) const { return index_ >= array_->Count(); }

    private:
        Array* array_;
        int index_;
    };

    Iterator<false> begin() { return {this, 0}; }
    Iterator<true> begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    int CheckSlot(int i) const {
        if (i < 0 || i >= capacity_)
            throw std::out_of_range("DynamicArray::operator[]: expected an index below the capacity " +
                                    std::to_string(capacity_) + ", got " + std::to_string(i));
        return i;
    }

    void CheckUsed(int i, int limit, const char* operation) const {
        if (i < 0 || i >= limit)
            throw std::out_of_range(std::string("DynamicArray::") + operation + ": expected an index in 0.." +
                                    std::to_string(limit - 1) + " (count " + std::to_string(count_) +
                                    "), got " + std::to_string(i));
    }

    // Block 0 holds the first firstBlockSize_ slots; block b >= 1 holds firstBlockSize_ << (b - 1) slots.
    T& Slot(int i) {
        if (i < firstBlockSize_) return blocks_[0][static_cast<std::size_t>(i)];
        unsigned quotient = static_cast<unsigned>(i / firstBlockSize_);
        int block = std::bit_width(quotient);
        int start = firstBlockSize_ << (block - 1);
        return blocks_[static_cast<std::size_t>(block)][static_cast<std::size_t>(i - start)];
    }
    const T& ConstSlot(int i) const { return const_cast<DynamicArray&>(*this).Slot(i); }

    void Grow() {
        if (capacity_ > INT_MAX / 2)
            throw std::length_error("DynamicArray::Grow: expected room to grow, got a capacity of " +
                                    std::to_string(capacity_) + " slots already");
        blocks_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(capacity_)));
        capacity_ *= 2;
    }

    void CopyFrom(const DynamicArray& other) {
        while (capacity_ < other.capacity_) Grow();
        for (int i = 0; i < other.count_; ++i) Slot(i) = other.ConstSlot(i);
        count_ = other.count_;
    }

    int firstBlockSize_;
    std::vector<std::unique_ptr<T[]>> blocks_;
    int capacity_ = 0;
    int count_ = 0;
};

}  // namespace kel
