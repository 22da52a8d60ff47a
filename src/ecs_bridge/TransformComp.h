#pragma once

// TransformComp: the weak handle of a bound entity to its scene object's transform.

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace kel {

// The bound scene object's transform (a rectangle transform for widget objects). A weak handle: it reads
// empty once the object is gone.
struct TransformComp {
    engine::Ref<engine::Transform> transform;
};

}  // namespace kel
