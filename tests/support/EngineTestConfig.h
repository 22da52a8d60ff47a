#pragma once

#include "engine/Engine.h"

namespace enginetest {

// A deterministic engine that ignores the project files, for unit tests.
inline engine::EngineConfig TestConfig(float frameTime = 1.0f / 60.0f) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.fixedFrameTime = frameTime;
    c.loadProjectSettings = false;
    return c;
}

// The same without a window and without waiting for the frame rate.
inline engine::EngineConfig HeadlessConfig(float frameTime = 1.0f / 60.0f) {
    engine::EngineConfig c = TestConfig(frameTime);
    c.headless = true;
    return c;
}

}  // namespace enginetest
