/*
 * Adapts the engine's input and widget subsystem to the pointer facts the finger kit asks for.
 * Each query is passed on when it is made and nothing is cached, so the answers are as current as
 * the engine's own. The widget subsystem is looked up on every call because it may be absent, and
 * without it no pointer counts as over a widget.
 */
#include "input/EngineFingerSource.h"

#include "engine/input/Input.h"
#include "engine/widgets/WidgetSubsystem.h"

namespace kel {

namespace {

TouchPhase ToPhase(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return TouchPhase::Began;
        case engine::TouchPhase::Moved:
            return TouchPhase::Moved;
        case engine::TouchPhase::Stationary:
            return TouchPhase::Stationary;
        case engine::TouchPhase::Ended:
            return TouchPhase::Ended;
        case engine::TouchPhase::Canceled:
            return TouchPhase::Canceled;
    }
    // Reached only by a value outside the five phases above, which is answered as Canceled.
    return TouchPhase::Canceled;
}

}  // namespace

EngineFingerSource& EngineFingerSource::Instance() {
    static EngineFingerSource source(engine::Input::Instance());
    return source;
}

bool EngineFingerSource::IsMobilePlatform() const {
    return input_->IsMobilePlatform();
}
float EngineFingerSource::ScreenDpi() const {
    return input_->ScreenDpi();
}
bool EngineFingerSource::MouseButtonDownThisFrame() const {
    // Button 0 alone makes the mouse finger; the other buttons are not read.
    return input_->GetMouseButtonDown(0);
}
bool EngineFingerSource::MouseButtonUpThisFrame() const {
    return input_->GetMouseButtonUp(0);
}
glm::vec2 EngineFingerSource::MousePosition() const {
    return input_->MousePosition();
}
int EngineFingerSource::TouchCount() const {
    return input_->TouchCount();
}

TouchSample EngineFingerSource::GetTouch(int index) const {
    // The index runs over this frame's touches and is not the finger id, which is carried inside
    // the touch.
    const engine::Touch& touch = input_->GetTouch(index);
    return TouchSample{touch.fingerId, ToPhase(touch.phase), touch.position};
}

bool EngineFingerSource::HasEventSystem() const {
    return engine::WidgetSubsystem::TryInstance() != nullptr;
}

bool EngineFingerSource::IsPointerOverWidget(int pointerId) const {
    const engine::WidgetSubsystem* widgets = engine::WidgetSubsystem::TryInstance();
    return widgets != nullptr && widgets->IsPointerOverGameObject(pointerId);
}

}  // namespace kel
