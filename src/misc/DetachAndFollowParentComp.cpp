/*
 * Turns a child object into a root object that remembers its former parent.
 */
#include "misc/DetachAndFollowParentComp.h"

namespace kel {

DetachAndFollowParentComp DetachAndFollowParentSerialized::GetComponent() {
    engine::Transform& transform = GetTransform();
    // Parent and local pose must be read before SetParent, which replaces both.
    component.parentTransform = engine::Ref<engine::Transform>(transform.GetParent());
    component.localPos = transform.GetLocalPosition();
    component.localRot = transform.GetLocalRotation();
    transform.SetParent(nullptr, true);
    return component;
}

}  // namespace kel
