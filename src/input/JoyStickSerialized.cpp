/*
 * Registers the bridge and widget types first, then the edited joystick with the overlay flag that
 * its class adds.
 */
#include "input/JoyStickSerialized.h"

#include "ecs_bridge/BridgeStartup.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

void RegisterJoyStickSerialized() {
    RegisterBridgeComponents();
    engine::RegisterWidgetComponents();
    RegisterSerialized<JoyStickSerialized>("JoyStickSerialized")
        .Field("screenSpaceOverlay", &JoyStickSerialized::screenSpaceOverlay);
}

}  // namespace kel
