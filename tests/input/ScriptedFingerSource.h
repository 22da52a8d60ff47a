/*
 * Answers the finger code's questions about platform, screen, mouse, touches and widgets from
 * plain fields that a test sets by hand. Nothing advances or resets by itself: a button flag stays
 * true over several frames until the test clears it.
 */
#pragma once

#include <set>
#include <vector>

#include "input/FingerSource.h"

namespace kel_test {

// Per-frame facts set by the test before each update.
struct ScriptedFingerSource : kel::IFingerSource {
    bool mobile = false;
    // At 100 dots per inch a threshold in inches converts easily: 0.1 in is 10 px.
    float dpi = 100.0f;
    bool mouseDown = false;
    bool mouseUp = false;
    glm::vec2 mousePos{0.0f};
    std::vector<kel::TouchSample> touches;
    bool eventSystem = true;
    std::set<int> overWidget;  // pointer ids over a widget

    bool IsMobilePlatform() const override { return mobile; }
    float ScreenDpi() const override { return dpi; }
    bool MouseButtonDownThisFrame() const override { return mouseDown; }
    bool MouseButtonUpThisFrame() const override { return mouseUp; }
    glm::vec2 MousePosition() const override { return mousePos; }
    int TouchCount() const override { return static_cast<int>(touches.size()); }
    kel::TouchSample GetTouch(int index) const override {
        // at() throws for an index out of range. A negative index becomes a huge one through the
        // cast and throws as well.
        return touches.at(static_cast<std::size_t>(index));
    }
    bool HasEventSystem() const override { return eventSystem; }
    bool IsPointerOverWidget(int pointerId) const override { return overWidget.count(pointerId) != 0; }
};

}  // namespace kel_test
