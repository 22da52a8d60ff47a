#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kel {

// A small handler list. Adding or removing replaces the list as a whole, so a list being called is not
// disturbed by changes made from inside a handler.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Remove.
    int Add(Handler handler) {
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->emplace_back(nextToken_, std::move(handler));
        handlers_ = std::move(next);
        return nextToken_++;
    }
    void Remove(int token) {
        if (!handlers_) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *handlers_)
            if (entry.first != token) next->push_back(entry);
        handlers_ = next->empty() ? nullptr : std::move(next);
    }
    bool HasHandlers() const { return handlers_ != nullptr; }
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::shared_ptr<const List> handlers_;
    int nextToken_ = 1;
};

}  // namespace kel
