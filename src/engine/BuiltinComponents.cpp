#include "engine/BuiltinComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace engine {

void RegisterBuiltinComponents() {
    RegisterComponent<Transform>("Transform")
        .Property<glm::vec3>(
            "position", [](const Transform& t) { return t.GetLocalPosition(); },
            [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); })
        .Property<glm::quat>(
            "rotation", [](const Transform& t) { return t.GetLocalRotation(); },
            [](Transform& t, const glm::quat& v) { t.SetLocalRotation(v); })
        .Property<glm::vec3>(
            "euler", [](const Transform& t) { return t.GetLocalEulerAngles(); },
            [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }, kFieldAlias)
        .Property<glm::vec3>(
            "scale", [](const Transform& t) { return t.GetLocalScale(); },
            [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

}  // namespace engine
