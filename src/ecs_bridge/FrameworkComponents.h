#pragma once

// The framework's part of the one component registration list. The game registers it first and then its
// own list:  kel::FrameworkComponents::Register(); game::GameComponents::Register();

#include "ecs/ComponentIdManager.h"
#include "ecs/Tag.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/TransformComp.h"
#include "input/InputComponents.h"
#include "misc/MiscComponents.h"
#include "tutorial/TutorialComponents.h"
#include "tween/TweenComp.h"
#include "ui/UIComponents.h"

namespace kel {

// Several lists registered one after the other, in order.
template <class... Lists>
struct ComponentLists {
    static void Register() { (Lists::Register(), ...); }
};

using BridgeComponents = ComponentList<TagComp, TransformComp, GameObjectEntityComp>;

// New kits join at the end, so the ids of the earlier lists stay as they are.
using FrameworkComponents = ComponentLists<BridgeComponents, MiscComponents, UIComponents, TweenComponents,
                                           InputComponents, TutorialComponents, UIKitComponents>;

}  // namespace kel
