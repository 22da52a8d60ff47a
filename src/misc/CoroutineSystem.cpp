/*
 * Runs step sequences as routines stored in components, each on an entity of its own.
 * StartCoroutine wraps the given sequence in RunAndDestroy, and Update steps the stored routines.
 */
#include "misc/CoroutineSystem.h"

#include <memory>

#include "ecs/SystemManager.h"
#include "misc/CoroutineComp.h"

namespace kel {

Entity CoroutineSystem::StartCoroutine(StepSequence enumerator) {
    Entity entity = world().CreateEntity();
    // The entity must exist first, because the wrapper keeps its handle in order to destroy it at
    // the end.
    auto routine = std::make_shared<Routine>(RunAndDestroy(entity, std::move(enumerator)));
    entity.AddComponent(CoroutineComp{std::move(routine)});
    return entity;
}

StepSequence CoroutineSystem::RunAndDestroy(Entity entity, StepSequence enumerator) {
    co_yield std::move(enumerator);
    entity.Destroy();
}

void CoroutineSystem::Update() {
    Q().For<CoroutineComp>([](Entity entity, CoroutineComp& comp) {
        // Held by a local copy: the body may destroy its carrier or start other routines.
        std::shared_ptr<Routine> routine = comp.routine;
        // The component goes when it holds no routine or when the routine's Update returns true.
        if (!routine || routine->Update()) entity.RemoveComponent<CoroutineComp>();
    });
}

Entity EntityCoroutineExtensions::StartCoroutine(const SystemBase& systemBase, StepSequence enumerator) {
    return systemBase.Get<CoroutineSystem>().StartCoroutine(std::move(enumerator));
}

}  // namespace kel
