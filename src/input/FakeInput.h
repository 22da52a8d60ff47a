#pragma once

// FakeInput: synthetic fingers for tutorials.

#include <glm/vec2.hpp>

#include "input/Finger.h"

namespace kel {

// Synthetic fingers for tutorials: a press, its moves and its release, one call per frame.
struct FakeInput {
    static Finger StartWithDownThisFrame(const glm::vec2& screenPos, bool onUI);
    static void MoveFinger(Finger& finger, const glm::vec2& screenPos, bool onUI);
    static void EndWithUpThisFrame(Finger& finger, bool onUI);
};

}  // namespace kel
