/*
 * Builds finger records by hand, without any pointer behind them. The caller's Finger carries all
 * the state: start it once, move it once per frame, then end it, since each step derives oldPos
 * and duration from what the last one left.
 */
#include "input/FakeInput.h"

#include <glm/geometric.hpp>

#include "core/GameTime.h"

namespace kel {

Finger FakeInput::StartWithDownThisFrame(const glm::vec2& screenPos, bool onUI) {
    Finger finger;
    finger.pos = finger.oldPos = finger.startPos = screenPos;
    finger.downThisFrame = true;
    finger.down = true;
    finger.upThisFrame = false;
    finger.onUI = finger.inputStartedOnUI = onUI;
    finger.duration = 0.0f;
    finger.id = 0;
    finger.totalDelta = 0.0f;
    return finger;
}

void FakeInput::MoveFinger(Finger& finger, const glm::vec2& screenPos, bool onUI) {
    // Saved before pos is overwritten, or the distance added to totalDelta would be zero.
    finger.oldPos = finger.pos;
    finger.pos = screenPos;
    finger.downThisFrame = false;
    finger.upThisFrame = false;
    finger.down = true;
    finger.onUI = onUI;
    finger.duration += GameTime::DeltaTime();
    finger.id = -1;
    finger.totalDelta += glm::length(finger.pos - finger.oldPos);
}

void FakeInput::EndWithUpThisFrame(Finger& finger, bool onUI) {
    // The release happens where the finger last was, so its delta is zero.
    finger.oldPos = finger.pos;
    finger.down = false;
    finger.downThisFrame = false;
    finger.upThisFrame = true;
    finger.onUI = onUI;
    finger.duration += GameTime::DeltaTime();
    finger.id = -1;
    finger.totalDelta = 0.0f;
}

}  // namespace kel
