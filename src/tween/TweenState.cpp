/*
 * Copies a pose between a target and plain values. A pose read with isLocal has to go back through
 * ApplyLocal and any other through Apply, or local coordinates would be taken for world ones.
 */
#include "tween/TweenState.h"

namespace kel {

TweenState TweenState::Read(const ITweenTarget& transform, bool isLocal) {
    TweenState state;
    if (isLocal) {
        state.pos = transform.GetLocalPosition();
        state.rot = transform.GetLocalRotation();
    } else {
        state.pos = transform.GetPosition();
        state.rot = transform.GetRotation();
    }
    state.scale = transform.GetLocalScale();
    return state;
}

void TweenState::Apply(ITweenTarget& transform) const {
    transform.SetPositionAndRotation(pos, rot);
    transform.SetLocalScale(scale);
}

void TweenState::ApplyLocal(ITweenTarget& transform) const {
    transform.SetLocalPositionAndRotation(pos, rot);
    transform.SetLocalScale(scale);
}

}  // namespace kel
