/*
 * Returns a reference to the last element, so a caller with a non-const list can change it in
 * place. One overload relies on empty() and back(), the other two on Count() and indexing for
 * DynamicArray.
 */
#pragma once

// ListExtensions: KelLast, the last element of a list.

#include <stdexcept>

#include "core/DynamicArray.h"

namespace kel {

struct ListExtensions {
    // The last element; std::out_of_range on an empty list.
    template <class List>
    static auto& KelLast(List& list) {
        if (list.empty())
            throw std::out_of_range(
                "ListExtensions::KelLast: expected a list that is not empty, got an empty one (index -1)");
        return list.back();
    }

    // Overload resolution prefers this to the generic version for a DynamicArray, because its
    // parameter is more specialised.
    template <class T>
    static T& KelLast(DynamicArray<T>& list) {
        if (list.Count() == 0)
            throw std::out_of_range(
                "ListExtensions::KelLast: expected a list that is not empty, got an empty one (index -1)");
        return list[list.Count() - 1];
    }

    template <class T>
    static const T& KelLast(const DynamicArray<T>& list) {
        if (list.Count() == 0)
            throw std::out_of_range(
                "ListExtensions::KelLast: expected a list that is not empty, got an empty one (index -1)");
        return list[list.Count() - 1];
    }
};

}  // namespace kel
