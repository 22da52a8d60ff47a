#pragma once

#include <stdexcept>

#include "ecs/ComponentPool.h"

namespace kel {

// A (pool, row) pair. The row belongs to the same entity only until the archetype's next structural change.
template <class T>
struct ComponentRef {
    ComponentPool<T>* pool1 = nullptr;
    int componentIdx1 = 0;

    ComponentRef() = default;
    ComponentRef(ComponentPool<T>* pool1, int componentIdx1) : pool1(pool1), componentIdx1(componentIdx1) {}

    bool IsEmpty() const { return pool1 == nullptr; }
    T& ref1() const {
        if (!pool1) throw std::logic_error("ComponentRef: empty reference (no entity matched)");
        return (*pool1)[componentIdx1];
    }
};

}  // namespace kel
