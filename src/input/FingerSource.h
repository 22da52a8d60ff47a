#pragma once

// IFingerSource: the per-frame facts the finger records are built from.

#include <glm/vec2.hpp>

namespace kel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchSample {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // pixels, y up
};

// The per-frame facts the finger records are built from: the platform's touches, its primary mouse
// button and pointer, the screen density, and the widget toolkit's answer whether a pointer is over a
// widget. The platform layer provides one; tests script their own.
class IFingerSource {
public:
    virtual ~IFingerSource() = default;

    virtual bool IsMobilePlatform() const = 0;
    // Dots per inch as the platform reports them; 0 or less when unknown.
    virtual float ScreenDpi() const = 0;

    // Left button only.
    virtual bool MouseButtonDownThisFrame() const = 0;
    virtual bool MouseButtonUpThisFrame() const = 0;
    virtual glm::vec2 MousePosition() const = 0;

    virtual int TouchCount() const = 0;
    virtual TouchSample GetTouch(int index) const = 0;

    virtual bool HasEventSystem() const = 0;
    // pointerId is a touch's finger id, or MousePointerId for the mouse.
    virtual bool IsPointerOverWidget(int pointerId) const = 0;

    static constexpr int MousePointerId = -1;
};

}  // namespace kel
