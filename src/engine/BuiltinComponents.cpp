#include "engine/BuiltinComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace engine {

void RegisterBuiltinComponents() {
    // Transform's pose fields come with every transform type's registration.
    RegisterComponent<Transform>("Transform");
}

}  // namespace engine
