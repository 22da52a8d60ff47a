#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel {

// Growable value array used for every plain list of the core. Owners shrink it by lowering numberOfItems.
// A growth moves the elements: never keep a reference across an Add().
template <class T>
class ECSDynamicArray {
public:
    std::vector<T> items;  // its size is the capacity
    int numberOfItems = 0;

    explicit ECSDynamicArray(int initSize) {
        if (initSize < 1)
            throw std::invalid_argument("ECSDynamicArray: initSize must be at least 1, got " +
                                        std::to_string(initSize));
        items.resize(static_cast<std::size_t>(initSize));
    }

    // Forced inline: in large units GCC left it a call, with spills around it, on the row appends.
    [[gnu::always_inline]] T& Add() {
        if (numberOfItems >= Capacity()) [[unlikely]]
            Grow();
        return items[static_cast<std::size_t>(numberOfItems++)];
    }

    T& operator[](int i) {
        CheckIndex(i);
        return items[static_cast<std::size_t>(i)];
    }
    const T& operator[](int i) const {
        CheckIndex(i);
        return items[static_cast<std::size_t>(i)];
    }

    int Capacity() const { return static_cast<int>(items.size()); }

private:
    [[gnu::noinline]] void Grow() { items.resize(items.size() * 2); }
    void CheckIndex(int i) const {
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(Capacity())) [[unlikely]]
            ThrowOutOfRange(i);
    }
    [[noreturn]] [[gnu::noinline]] void ThrowOutOfRange(int i) const {
        throw std::out_of_range("ECSDynamicArray: index " + std::to_string(i) + " outside capacity " +
                                std::to_string(Capacity()));
    }
};

}  // namespace kel
