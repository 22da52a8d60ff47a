#include "tween/TweenSystem.h"

#include <memory>

#include "core/GameTime.h"
#include "ecs/World.h"
#include "tween/TweenComp.h"

namespace kel {

void TweenSystem::Update() {
    const float deltaTime = GameTime::DeltaTime();
    // Callbacks run inside this iteration, so their structural changes (this removal too) wait until it ends.
    Q().For<TweenComp>([deltaTime](Entity entity, TweenComp& tween) {
        // Held here: a callback may start a new tween on this entity, which replaces the runner in place.
        std::shared_ptr<TweenRunner> runner = tween.tweenRunner;
        if (runner != nullptr && !runner->UpdateForward(deltaTime)) return;
        if (tween.tweenRunner != runner) return;  // restarted by a callback: the new tween plays on
        tween.completed = true;
        entity.RemoveComponent<TweenComp>();
    });
}

}  // namespace kel
