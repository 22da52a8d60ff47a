#pragma once

// SelectionBaseMono and GetComponentInChildrenAttribute: editor-only markers with no effect at run time.

#include "engine/Component.h"

namespace kel {

// Marks its object as the one an editor selects when a child is picked. No effect while the game runs.
class SelectionBaseMono : public engine::Component {};

// Marks a field that editor tooling fills from the object's children. No effect while the game runs; C++
// has no field attributes, so a field declares it by sitting beside a member of this type.
struct GetComponentInChildrenAttribute {};

}  // namespace kel
