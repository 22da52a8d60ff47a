#pragma once

// Field descriptions of ECS component records that edited classes hold, so scene files can set them.
// Found by argument-dependent look-up from engine::FieldTable.

#include "ecs/Tag.h"
#include "engine/FieldTable.h"

namespace kel {

inline void Describe(engine::FieldTable<TagComp>& t) {
    t.Add("tagHash", &TagComp::tagHash);
}

}  // namespace kel
