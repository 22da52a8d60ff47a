#pragma once

// EventPump: the per-frame SDL event poll and its listeners.

#include <functional>
#include <memory>
#include <vector>

union SDL_Event;

namespace engine {

// Polls SDL's event queue once per frame and hands every event to the registered listeners in the order they
// were added. Listeners may be added or removed from inside a listener; the change applies to the next event.
class EventPump {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener);
    // Unknown ids are ignored, so removal from a destructor is always safe.
    void RemoveListener(ListenerId id);
    size_t GetListenerCount() const;

    // Drains SDL's queue; returns the number of events handed out.
    int Poll();
    // Hands one event to the listeners, as Poll does for queued ones.
    void Dispatch(const SDL_Event& event);

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed = false;
    };
    void Compact();

    std::vector<std::shared_ptr<Entry>> listeners_;
    ListenerId nextId_ = 1;
    int dispatchDepth_ = 0;
};

}  // namespace engine
