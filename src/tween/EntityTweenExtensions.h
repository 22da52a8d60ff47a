#pragma once

// EntityTweenExtensions: tweens started on an entity's transform.

#include "ecs/Entity.h"
#include "engine/Transform.h"
#include "tween/TweenRunner.h"

namespace kel {

struct EntityTweenExtensions {
    // A new runner on transform, carried by entity's TweenComp (replacing the one it has at once; while the
    // world's component operations are locked the component also waits in the command buffer, after any
    // removal recorded before). Add the steps right away: the runner lives as long as the component, and
    // TweenSystem advances it. An entity that is not alive or has no world: std::invalid_argument.
    static TweenRunner& Tween(Entity entity, engine::Transform& transform, bool isLocal);
    // The same over the entity's bound transform (TransformComp). No TransformComp: std::out_of_range from
    // the core; a transform already gone: std::invalid_argument naming the entity.
    static TweenRunner& Tween(Entity entity, bool isLocal);

    // Plays the rest of the entity's tween at once and answers true; the component goes at the next
    // TweenSystem.Update. A tween already completed is removed now (false); no tween: false.
    static bool ForceCompleteTween(Entity entity);
};

}  // namespace kel
