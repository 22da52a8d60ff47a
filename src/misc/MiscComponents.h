#pragma once

// The entity-routine and destruction kit's part of the component registration list.

#include "ecs/ComponentIdManager.h"
#include "misc/AnimatorComp.h"
#include "misc/CoroutineComp.h"
#include "misc/DestroyComps.h"
#include "misc/DetachAndFollowParentComp.h"

namespace kel {

using MiscComponents = ComponentList<CoroutineComp, DestroyLaterComp, DestroyOutOfScreenComp,
                                     DestroyTogetherComp, DetachAndFollowParentComp, AnimatorComp>;

}  // namespace kel
