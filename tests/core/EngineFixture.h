#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace kel_test {

// A deterministic engine that ignores the project files; every frame lasts frameTime.
inline engine::EngineConfig DeterministicConfig(float frameTime) {
    engine::EngineConfig config;
    config.deterministic = true;
    config.fixedFrameTime = frameTime;
    config.loadProjectSettings = false;
    config.headless = true;
    return config;
}

}  // namespace kel_test
