#pragma once

// CoroutineSystem: steps the routines carried by entities once per frame.

#include <utility>

#include "core/StepSequence.h"
#include "ecs/Entity.h"
#include "ecs/SystemBase.h"

namespace kel {

// Steps routines carried by entities once per frame and destroys each carrier when its routine ends.
// A routine started now takes its first step in the second Update after the call (the first only moves
// the carrier's wrapper onto it); one started while the runner iterates is not stepped in that frame.
class CoroutineSystem : public SystemBase {
public:
    // Write routines as functions taking their parameters by value (see StepSequence).
    Entity StartCoroutine(StepSequence enumerator);
    // Yields the routine as a nested one, then destroys the carrier.
    static StepSequence RunAndDestroy(Entity entity, StepSequence enumerator);
    void Update();
};

struct EntityCoroutineExtensions {
    // Any system starts a routine through its manager's CoroutineSystem.
    static Entity StartCoroutine(const SystemBase& systemBase, StepSequence enumerator);
};

inline Entity StartCoroutine(const SystemBase& systemBase, StepSequence enumerator) {
    return EntityCoroutineExtensions::StartCoroutine(systemBase, std::move(enumerator));
}

}  // namespace kel
