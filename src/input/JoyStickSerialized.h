#pragma once

// JoyStickSerialized: the edited joystick, turned into a JoyStickComp at binding.

#include "ecs_bridge/SerializedComponent.h"
#include "engine/FieldTable.h"
#include "input/JoyStickComp.h"

namespace kel {

// Scene files set the joystick's parts and type; the rest is worked out at binding.
inline void Describe(engine::FieldTable<JoyStickComp>& t) {
    t.Add("knobContainerContainer", &JoyStickComp::knobContainerContainer)
        .Add("knobContainer", &JoyStickComp::knobContainer)
        .Add("knob", &JoyStickComp::knob)
        .Add("joystickType", &JoyStickComp::joystickType);
}

// The edited joystick. Its own overlay flag wins over the component's at binding.
class JoyStickSerialized : public SerializedComponent<JoyStickComp> {
public:
    bool screenSpaceOverlay = true;

    JoyStickComp GetComponent() override { return JoyStickComp::FromEdited(component, screenSpaceOverlay); }
};

// Registers the edited joystick (and the bridge's scene types it needs) with the engine.
void RegisterJoyStickSerialized();

}  // namespace kel
