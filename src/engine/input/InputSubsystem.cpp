/*
 * Startup publishes this subsystem's Input as the active one, and Shutdown or destruction
 * withdraws it only while it is still the published one, so an older subsystem that stops late
 * cannot unhook a newer one.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/input/Input.h"

namespace engine {

namespace {
InputSubsystem* gActive = nullptr;
Input* gActiveInput = nullptr;
}  // namespace

InputSubsystem::InputSubsystem() : InputSubsystem(Input::Instance()) {}

InputSubsystem::~InputSubsystem() {
    if (gActive == this) {
        gActive = nullptr;
        gActiveInput = nullptr;
    }
}

void InputSubsystem::Startup(Engine& /*engine*/) {
    gActive = this;
    gActiveInput = &input_;
}

void InputSubsystem::Shutdown(Engine& /*engine*/) {
    if (gActive == this) {
        gActive = nullptr;
        gActiveInput = nullptr;
    }
}

void InputSubsystem::EndFrame() {
    input_.EndFrame();
}

Input& InputSubsystem::Active() {
    return gActiveInput != nullptr ? *gActiveInput : Input::Instance();
}

}  // namespace engine
