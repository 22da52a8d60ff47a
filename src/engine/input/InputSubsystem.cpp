#include "engine/input/InputSubsystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSubsystem::InputSubsystem() : InputSubsystem(Input::Main()) {}

void InputSubsystem::EndFrame() {
    input_.EndFrame();
}

}  // namespace engine
