#include "game/boot/RunEnd.h"

#include <string_view>

#include "engine/Engine.h"
#include "save/SaveEnvironment.h"
#include "save/SaveUtils.h"

namespace game {

std::string EndRun(engine::Engine& engine) {
    // Only the pass the quit itself makes counts (an earlier focus-loss failure was logged then); the
    // notification is once per run, so a second call finds no error.
    kel::SaveUtils::ClearLastSaveError();
    engine.NotifyQuit();
    std::string error = kel::SaveUtils::LastSaveError();
    if (error.empty()) return {};
    constexpr std::string_view kPrefix = "filesystem error: ";
    if (std::string_view(error).starts_with(kPrefix)) error.erase(0, kPrefix.size());
    const std::string folder =
        kel::SaveEnvironment::IsSet() ? kel::SaveUtils::RootPath().string() : std::string("the data folder");
    return "progress not saved under " + folder + ": " + error;
}

}  // namespace game
