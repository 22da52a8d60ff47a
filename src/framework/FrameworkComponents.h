#pragma once

// The framework's part of the one component registration list: the bridge's list and then each kit's own.
// It sits above the kits so that none of them (nor the bridge) includes another's components. The game
// registers it first and then its own list:  kel::FrameworkComponents::Register();
// game::GameComponents::Register();

#include "ecs_bridge/BridgeComponents.h"
#include "input/InputComponents.h"
#include "misc/MiscComponents.h"
#include "tutorial/TutorialComponents.h"
#include "tween/TweenComp.h"
#include "ui/UIComponents.h"

namespace kel {

// New kits join at the end, so the ids of the earlier lists stay as they are.
using FrameworkComponents = ComponentLists<BridgeComponents, MiscComponents, UIComponents, TweenComponents,
                                           InputComponents, TutorialComponents, UIKitComponents>;

}  // namespace kel
