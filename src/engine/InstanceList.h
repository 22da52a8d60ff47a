#pragma once

// InstanceList: the process-wide list of one component type's live instances, read by the pass that drives
// them.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// The instances of T that joined (on creation or enable) and have not left (on destruction or disable), in
// joining order. Leaving erases in place. A type with thousands of instances that leave often names a
// `std::size_t` member as `Slot`: the list keeps each one's place there, so leaving only leaves a hole,
// closed up in order on the next read or once holes are half the list.
template <class T, std::size_t T::*Slot = nullptr>
class InstanceList {
public:
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

    static void Join(T* item) {
        Store& s = TheStore();
        if constexpr (Slot != nullptr) item->*Slot = s.items.size();
        s.items.push_back(item);
    }

    static void Leave(T* item) {
        Store& s = TheStore();
        if constexpr (Slot == nullptr) {
            std::erase(s.items, item);
        } else {
            const std::size_t at = item->*Slot;
            if (at >= s.items.size() || s.items[at] != item) return;
            s.items[at] = nullptr;
            item->*Slot = kNotListed;
            if (++s.holes * 2 > s.items.size()) CloseHoles();
        }
    }

    static const std::vector<T*>& Items() {
        Store& s = TheStore();
        if constexpr (Slot != nullptr)
            if (s.holes != 0) CloseHoles();
        return s.items;
    }

private:
    struct Store {
        std::vector<T*> items;
        std::size_t holes = 0;
    };
    static Store& TheStore() {
        static Store store;
        return store;
    }
    static void CloseHoles() {
        Store& s = TheStore();
        std::size_t out = 0;
        for (T* item : s.items) {
            if (!item) continue;
            item->*Slot = out;
            s.items[out++] = item;
        }
        s.items.resize(out);
        s.holes = 0;
    }
};

}  // namespace engine
