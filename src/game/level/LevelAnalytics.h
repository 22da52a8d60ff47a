#pragma once

// LevelAnalytics: the level events the game sends to the analytics service.

#include <functional>
#include <string>

namespace game {

// The level events the game reports: a parameter map with the event name and the level number, sent
// through the analytics service. A run without a service provider logs that once and goes on; a handler that
// fails is logged for that event, and later events are sent as usual.
class LevelAnalytics {
public:
    static void Send(const std::string& eventName, int levelNo);
    // Sees every event sent (tests, autoplay); empty to stop.
    static inline std::function<void(const std::string&, int)> observer;
};

}  // namespace game
