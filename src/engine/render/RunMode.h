#pragma once

// RunMode: how the program presents (window, offscreen or null), and its names.

#include <optional>
#include <string_view>

namespace engine {

// How the program presents: a desktop window, the same GL frames without a display, or no GL at all.
enum class RunMode { Window, Offscreen, Null };

constexpr std::string_view RunModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Window:
            return "window";
        case RunMode::Offscreen:
            return "offscreen";
        case RunMode::Null:
            return "null";
    }
    return "unknown";
}

inline std::optional<RunMode> ParseRunMode(std::string_view name) {
    if (name == "window") return RunMode::Window;
    if (name == "offscreen") return RunMode::Offscreen;
    if (name == "null") return RunMode::Null;
    return std::nullopt;
}

}  // namespace engine
