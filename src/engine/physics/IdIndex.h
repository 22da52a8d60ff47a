#pragma once

// IdIndex<V>: values by non-zero 32-bit id in one open-addressed table.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// Values by non-zero 32-bit id in one open-addressed table (linear probing, the id itself as the hash).
// Ids handed out in sequence land in neighbouring slots, so visiting objects in creation order walks the
// table in order, and a look-up is one probe in the common case; a node-based map costs two cache misses
// per look-up, which is what made every per-object physics call slow on large boards. V is a pointer or a
// unique_ptr: a value-initialised V is "none".
template <class V>
class IdIndex {
public:
    V* Find(std::uint32_t id) noexcept {
        const std::size_t i = Slot(id);
        return i == kNone ? nullptr : &slots_[i].value;
    }
    const V* Find(std::uint32_t id) const noexcept {
        const std::size_t i = Slot(id);
        return i == kNone ? nullptr : &slots_[i].value;
    }
    bool Contains(std::uint32_t id) const noexcept { return Slot(id) != kNone; }

    // Adds or replaces the value of id (which must not be 0).
    V& Insert(std::uint32_t id, V value) {
        if (id == 0)
            throw std::invalid_argument(
                "IdIndex::Insert: expected a non-zero id, got 0 (which stands for none)");
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = id & mask;
        while (slots_[i].id != 0 && slots_[i].id != id) i = (i + 1) & mask;
        if (slots_[i].id == 0) ++size_;
        slots_[i].id = id;
        slots_[i].value = std::move(value);
        return slots_[i].value;
    }

    // Removes id; false when it was not there. Later entries of the probe run move back, so no tombstones.
    bool Erase(std::uint32_t id) {
        std::size_t hole = Slot(id);
        if (hole == kNone) return false;
        const std::size_t mask = slots_.size() - 1;
        slots_[hole] = Entry{};
        for (std::size_t j = (hole + 1) & mask; slots_[j].id != 0; j = (j + 1) & mask) {
            const std::size_t home = slots_[j].id & mask;
            // Entry j may fill the hole unless its home lies strictly between the hole and j.
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                slots_[hole] = std::move(slots_[j]);
                slots_[j] = Entry{};
                hole = j;
            }
        }
        --size_;
        return true;
    }

    std::size_t Size() const noexcept { return size_; }

    template <class F>
    void ForEach(F&& f) {
        for (Entry& e : slots_)
            if (e.id != 0) f(e.id, e.value);
    }

private:
    struct Entry {
        std::uint32_t id = 0;
        V value{};
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t Slot(std::uint32_t id) const noexcept {
        if (id == 0 || slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = id & mask;; i = (i + 1) & mask) {
            if (slots_[i].id == id) return i;
            if (slots_[i].id == 0) return kNone;
        }
    }

    void Grow() {
        std::vector<Entry> old = std::move(slots_);
        slots_ = std::vector<Entry>(old.empty() ? 16 : old.size() * 2);
        size_ = 0;
        for (Entry& e : old)
            if (e.id != 0) Insert(e.id, std::move(e.value));
    }

    std::vector<Entry> slots_;
    std::size_t size_ = 0;
};

}  // namespace engine
