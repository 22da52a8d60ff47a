#pragma once

// Event: a small handler list that handlers may change while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A small handler list. Changing it replaces the list as a whole, and Invoke runs over the list as it was
// when the call began, so a handler may add or remove handlers (itself included) while it runs.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler handler) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        const std::uint64_t id = ++lastId_;
        next->push_back(Entry{id, std::move(handler)});
        list_ = std::move(next);
        return id;
    }
    void Remove(std::uint64_t id) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const Entry& e : *list_)
            if (e.id != id) next->push_back(e);
        list_ = std::move(next);
    }
    void Clear() { list_.reset(); }
    std::size_t Count() const noexcept { return list_ ? list_->size() : 0; }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) e.handler(args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
