/*
 * Sends each message to stderr and to the subscribers. One shared state holds the stderr settings
 * and an immutable subscriber list; subscribing and unsubscribing replace that list with a changed
 * copy under the mutex. Writing takes the current list under the same mutex and calls the handlers
 * after releasing it, so a handler may itself log or change the subscriptions.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Subscriber {
    std::uint64_t id;
    Log::Handler handler;
};
using SubscriberList = std::vector<Subscriber>;

struct LogState {
    std::mutex mutex;  // guards the list pointer and stderr writes
    std::shared_ptr<const SubscriberList> subscribers = std::make_shared<SubscriberList>();
    std::uint64_t nextId = 1;
    std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::shared_ptr<const SubscriberList> snapshot;
    {
        std::lock_guard lock(s.mutex);
        // Sharing the pointer keeps this list alive if it is replaced meanwhile. A handler
        // unsubscribed during the write may therefore still get this message.
        snapshot = s.subscribers;
        if (s.stderrEnabled.load() && static_cast<int>(level) >= s.stderrLevel.load()) {
            // A string_view need not end in a null character, so the length is passed as the
            // precision.
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
    }
    for (const Subscriber& sub : *snapshot) {
        try {
            sub.handler(level, message);
        } catch (...) {
            // A failing subscriber must not break logging for the others or the caller.
        }
    }
}

std::uint64_t Log::Subscribe(Handler handler) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied, because writers may be walking the current list without the lock.
    auto next = std::make_shared<SubscriberList>(*s.subscribers);
    const std::uint64_t id = s.nextId++;
    next->push_back(Subscriber{id, std::move(handler)});
    s.subscribers = std::move(next);
    return id;
}

void Log::Unsubscribe(std::uint64_t id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<SubscriberList>();
    // An unknown id simply yields an equal list.
    for (const Subscriber& sub : *s.subscribers)
        if (sub.id != id) next->push_back(sub);
    s.subscribers = std::move(next);
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel.store(static_cast<int>(level));
}
void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled.store(enabled);
}

}  // namespace engine
