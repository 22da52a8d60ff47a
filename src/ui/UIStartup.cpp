#include "ui/UIStartup.h"

#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "ui/ButtonMono.h"
#include "ui/ButtonSerialized.h"
#include "ui/UIFields.h"
#include "ui/UISerialized.h"

namespace kel {

void RegisterUIComponents() {
    RegisterBridgeComponents();
    engine::RegisterWidgetComponents();

    RegisterSerialized<UIStateSerialized>("UIStateSerialized");
    RegisterSerialized<ButtonSerialized>("ButtonSerialized")
        .Field("additionalEventReceivers", &ButtonSerialized::additionalEventReceivers);
    RegisterSerialized<ToggleButtonSerialized>("ToggleButtonSerialized");
    RegisterSerialized<SelectionGroupSerialized>("SelectionGroupSerialized")
        .Field("buttons", &SelectionGroupSerialized::buttons);
    RegisterSerialized<TextSerialized>("TextSerialized");
    RegisterSerialized<ImageSerialized>("ImageSerialized");
    RegisterSerialized<ImageSpriteSwapperSerialized>("ImageSpriteSwapperSerialized");
    RegisterSerialized<GameObjectActiveToggleSerialized>("GameObjectActiveToggleSerialized");
    RegisterSerialized<SpawnerButtonSerialized>("SpawnerButtonSerialized");

    engine::RegisterComponent<ButtonMono>("ButtonMono")
        .Field("buttons", &ButtonMono::buttons)
        .Field("clicked", &ButtonMono::clicked);
}

}  // namespace kel
