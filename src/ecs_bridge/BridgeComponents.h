#pragma once

// The bridge's part of the component registration list, and the joining of several lists into one.

#include "ecs/ComponentIdManager.h"
#include "ecs/Tag.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/TransformComp.h"

namespace kel {

// Several lists registered one after the other, in order.
template <class... Lists>
struct ComponentLists {
    static void Register() { (Lists::Register(), ...); }
};

using BridgeComponents = ComponentList<TagComp, TransformComp, GameObjectEntityComp>;

}  // namespace kel
