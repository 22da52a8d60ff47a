/*
 * Makes the edited destruction, follower and animator classes known to the engine, after the
 * bridge and animation types they build on.
 */
#include "misc/MiscStartup.h"

#include "ecs_bridge/BridgeStartup.h"
#include "misc/MiscFields.h"

namespace kel {

void RegisterMiscComponents() {
    RegisterBridgeComponents();
    engine::RegisterAnimationComponents();
    RegisterSerialized<DestroyLaterSerialized>("DestroyLaterSerialized");
    RegisterSerialized<DestroyOutOfScreenCompSerialized>("DestroyOutOfScreenCompSerialized");
    // The partner marker belongs to the edited class, not to its component, so it is added here.
    RegisterSerialized<DestroyTogetherSerialized>("DestroyTogetherSerialized")
        .Field("entity", &DestroyTogetherSerialized::entity);
    RegisterSerialized<DetachAndFollowParentSerialized>("DetachAndFollowParentSerialized");
    RegisterSerialized<AnimatorSerialized>("AnimatorSerialized");
}

}  // namespace kel
