#pragma once

#include "ecs/ComponentIdManager.h"
#include "misc/AnimatorComp.h"
#include "misc/CoroutineComp.h"
#include "misc/DestroyComps.h"
#include "misc/DetachAndFollowParentComp.h"

namespace kel {

using MiscComponents = ComponentList<CoroutineComp, DestroyLaterComp, DestroyOutOfScreenComp,
                                     DestroyTogetherComp, DetachAndFollowParentComp, AnimatorComp>;

}  // namespace kel
