#pragma once

// Log: the application's log stream and its subscribers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error, Exception };
const char* LogLevelName(LogLevel level) noexcept;

// The application's log stream. Any thread may write; subscribers are called on the writing thread, from a
// snapshot of the subscriber list (a subscriber may subscribe or unsubscribe others), outside the list's
// lock.
class Log {
public:
    using Handler = std::function<void(LogLevel, std::string_view message)>;

    static void Write(LogLevel level, std::string_view message);
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Exception(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Exception, fmt::format(f, std::forward<A>(a)...));
    }

    // Returns an id for Unsubscribe.
    static std::uint64_t Subscribe(Handler handler);
    static void Unsubscribe(std::uint64_t id);

    // Messages below this level are not written to stderr (subscribers still get them). Default Info.
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
};

}  // namespace engine
