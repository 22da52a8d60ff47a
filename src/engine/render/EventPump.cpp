#include "engine/render/EventPump.h"

#include <SDL2/SDL.h>

namespace engine {

EventPump::ListenerId EventPump::AddListener(Listener listener) {
    ListenerId id = nextId_++;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void EventPump::RemoveListener(ListenerId id) {
    for (auto& e : listeners_)
        if (e->id == id) e->removed = true;
    if (dispatchDepth_ == 0) Compact();
}

void EventPump::Compact() {
    std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventPump::Dispatch(const SDL_Event& event) {
    // Listeners added while dispatching wait for the next event; removed ones are skipped and dropped
    // afterwards. The shared_ptr copy keeps a listener alive while it runs even if it removes itself.
    ++dispatchDepth_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Entry> e = listeners_[i];
        if (!e->removed) e->fn(event);
    }
    if (--dispatchDepth_ == 0) Compact();
}

int EventPump::Poll() {
    int n = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Dispatch(event);
        ++n;
    }
    return n;
}

}  // namespace engine

namespace engine {
size_t EventPump::GetListenerCount() const {
    size_t n = 0;
    for (const auto& e : listeners_) n += e->removed ? 0 : 1;
    return n;
}
}  // namespace engine
