#pragma once

#include "ecs/ComponentIdManager.h"
#include "ui/UIComps.h"

namespace kel {

using UIComponents = ComponentList<UIStateComp, UIStateChangedComp, ButtonComp, ClickedComp, ToggleButtonComp,
                                   ToggleChangedComp, SelectionGroupComp, TextComp, ImageComp,
                                   ImageSpriteSwapperComp, GameObjectActiveToggleComp, SpawnerButtonComp>;

}  // namespace kel
