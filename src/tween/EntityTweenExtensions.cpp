#include "tween/EntityTweenExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "tween/TweenComp.h"

namespace kel {

TweenRunner& EntityTweenExtensions::Tween(Entity entity, engine::Transform& transform, bool isLocal) {
    auto runner = std::make_shared<TweenRunner>(transform, isLocal);
    TweenRunner& result = *runner;
    // An existing component takes the new runner at once, even while the world is locked: a deferred
    // replacement would land before the removal of the finished tween whose callback started this one.
    if (entity.HasComponent<TweenComp>()) {
        TweenComp& tween = entity.GetComponent<TweenComp>();
        tween.tweenRunner = std::move(runner);
        tween.completed = false;
    } else {
        entity.AddComponent<TweenComp>(TweenComp{std::move(runner), false});
    }
    return result;
}

TweenRunner& EntityTweenExtensions::Tween(Entity entity, bool isLocal) {
    engine::Transform* transform = entity.GetComponent<TransformComp>().transform.Get();
    if (transform == nullptr)
        throw std::invalid_argument("EntityTweenExtensions.Tween: the transform of entity " +
                                    std::to_string(entity.id.idx) + " is gone");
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
