#pragma once

// Reusable scratch vectors for code that nests (a wake that clones, a clone that wakes): each user leases its
// own vector for a scope, and the lease gives it back when the scope ends, by return or by exception.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), items_(stack.Push()) {}
        ~Lease() { stack_.Pop(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& Items() const noexcept { return items_; }

    private:
        ScratchStack& stack_;
        std::vector<T>& items_;
    };

    // An empty vector, kept with its capacity for the next lease at the same depth.
    Lease Acquire() { return Lease(*this); }
    std::size_t Depth() const noexcept { return depth_; }

private:
    std::vector<T>& Push() {
        if (depth_ == buffers_.size()) buffers_.push_back(std::make_unique<std::vector<T>>());
        std::vector<T>& items = *buffers_[depth_++];
        items.clear();
        return items;
    }
    void Pop() noexcept { --depth_; }

    std::vector<std::unique_ptr<std::vector<T>>> buffers_;  // by pointer: leased vectors never move
    std::size_t depth_ = 0;
};

}  // namespace engine
