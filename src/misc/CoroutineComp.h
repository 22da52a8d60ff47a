#pragma once

// CoroutineComp: a routine carried by its own entity.

#include <memory>

#include "core/Routine.h"

namespace kel {

// A routine carried by its own entity. Shared, because components are copied between archetypes; the
// routine (and its coroutine frames) dies with the last copy, that is with the entity or its world.
struct CoroutineComp {
    std::shared_ptr<Routine> routine;
};

}  // namespace kel
