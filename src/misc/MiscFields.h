#pragma once

// Field descriptions of the records that this library's edited classes hold.

#include "core/Timer.h"
#include "engine/FieldTable.h"
#include "misc/AnimatorComp.h"
#include "misc/DestroyComps.h"
#include "misc/DetachAndFollowParentComp.h"

namespace kel {

inline void Describe(engine::FieldTable<Timer>& t) {
    t.Add("duration", &Timer::duration).Add("timer", &Timer::timer);
}
inline void Describe(engine::FieldTable<DestroyLaterComp>& t) {
    t.Add("lifeTime", &DestroyLaterComp::lifeTime);
}
inline void Describe(engine::FieldTable<DestroyOutOfScreenComp>& t) {
    t.Add("boundSize", &DestroyOutOfScreenComp::boundSize);
}
// The partner is an entity, set by the conversion, not edited.
inline void Describe(engine::FieldTable<DestroyTogetherComp>&) {}
inline void Describe(engine::FieldTable<DetachAndFollowParentComp>& t) {
    t.Add("destroyIfParentIsNull", &DetachAndFollowParentComp::destroyIfParentIsNull)
        .Add("destroyDelayTimer", &DetachAndFollowParentComp::destroyDelayTimer);
}
inline void Describe(engine::FieldTable<AnimatorComp>& t) {
    t.Add("animator", &AnimatorComp::animator);
}

}  // namespace kel
