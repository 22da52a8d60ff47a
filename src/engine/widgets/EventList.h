#pragma once

// EventList: a list of widget event handlers invoked in the order they were added.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers invoked in the order they were added. Invoke works on a copy, so a handler may add or
// remove handlers (or destroy the widget that owns the list) safely.
template <typename... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    std::uint32_t AddListener(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void RemoveListener(std::uint32_t id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) h(args...);
    }

private:
    std::vector<std::pair<std::uint32_t, Handler>> handlers_;
    std::uint32_t lastId_ = 0;
};

}  // namespace engine
