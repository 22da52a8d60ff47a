#include "tween/EntityTweenExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "tween/TweenComp.h"

namespace kel {

namespace {

// A runner handed back for a handle that cannot carry it would be freed before the caller adds a step.
void RequireLive(Entity entity) {
    if (entity.world == nullptr)
        throw std::invalid_argument("EntityTweenExtensions::Tween: expected an entity in a world, got " +
                                    entity.ToString() + " with none");
    if (!entity.IsAlive())
        throw std::invalid_argument("EntityTweenExtensions::Tween: expected a live entity, got " +
                                    entity.ToString());
}

}  // namespace

TweenRunner& EntityTweenExtensions::Tween(Entity entity, engine::Transform& transform, bool isLocal) {
    RequireLive(entity);
    auto runner = std::make_shared<TweenRunner>(transform, isLocal);
    TweenRunner& result = *runner;
    TweenComp value{std::move(runner), false};
    if (entity.HasComponent<TweenComp>()) {
        // The component takes the new runner at once, even while the world is locked, so that the code
        // that runs the old runner's callbacks (TweenSystem, ForceCompleteTween) sees the restart.
        entity.GetComponent<TweenComp>() = value;
        if (entity.world->componentOperationLock == 0) return result;
    }
    // While locked the addition is recorded: it then lands after a removal of the old tween that already
    // waits in the command buffer (a removal recorded after it still wins).
    entity.AddComponent<TweenComp>(std::move(value));
    return result;
}

TweenRunner& EntityTweenExtensions::Tween(Entity entity, bool isLocal) {
    RequireLive(entity);
    engine::Transform* transform = entity.GetComponent<TransformComp>().transform.Get();
    if (transform == nullptr)
        throw std::invalid_argument(
            "EntityTweenExtensions::Tween: expected an entity with a live transform, got " +
            std::to_string(entity.id.idx) + " whose transform is gone");
    return Tween(entity, *transform, isLocal);
}

bool EntityTweenExtensions::ForceCompleteTween(Entity entity) {
    if (!entity.HasComponent<TweenComp>()) return false;
    TweenComp& tween = entity.GetComponent<TweenComp>();
    if (tween.completed) {
        entity.RemoveComponent<TweenComp>();
        return false;
    }
    // Callbacks may change the entity's components, moving its storage, or start a new tween on it: hold
    // the runner and look again afterwards.
    std::shared_ptr<TweenRunner> runner = tween.tweenRunner;
    if (runner != nullptr) runner->ForceToEnd();
    if (entity.HasComponent<TweenComp>()) {
        TweenComp& after = entity.GetComponent<TweenComp>();
        if (after.tweenRunner == runner) after.completed = true;
    }
    return true;
}

}  // namespace kel
