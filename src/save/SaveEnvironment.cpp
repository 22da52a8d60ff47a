/*
 * Holds the one process-wide SaveEnvironment and routes log lines. Instance refuses to work
 * without a data folder, while Log works at any time and falls back to stderr.
 */
#include "save/SaveEnvironment.h"

#include <cstdio>
#include <stdexcept>

namespace kel {
namespace {

// A local static is built on first use, so Log can be called before Set.
SaveEnvironment& Current() {
    static SaveEnvironment environment;
    return environment;
}

bool& IsSetFlag() {
    static bool set = false;
    return set;
}

}  // namespace

void SaveEnvironment::Set(SaveEnvironment environment) {
    Current() = std::move(environment);
    // The flag follows the folder: setting an environment with an empty dataFolder makes Instance
    // throw again.
    IsSetFlag() = !Current().dataFolder.empty();
}

const SaveEnvironment& SaveEnvironment::Instance() {
    if (!IsSetFlag())
        throw std::logic_error(
            "SaveEnvironment::Instance: expected a data folder set by SaveEnvironment::Set at start-up, got "
            "none");
    return Current();
}

bool SaveEnvironment::IsSet() {
    return IsSetFlag();
}

void SaveEnvironment::Log(SaveLogLevel level, std::string_view message) {
    const auto& log = Current().log;
    if (log) {
        log(level, message);
        return;
    }
    const char* tag = level == SaveLogLevel::Error     ? "error"
                      : level == SaveLogLevel::Warning ? "warning"
                                                       : "info";
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s: %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

}  // namespace kel
