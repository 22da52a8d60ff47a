/*
 * Applies three destruction rules in a fixed order each LateUpdate. The partner pass comes last so
 * that it sees partners destroyed by the first two in the same frame.
 */
#include "misc/DestroySystem.h"

#include "core/GameTime.h"
#include "ecs_bridge/TransformComp.h"
#include "misc/DestroyComps.h"

namespace kel {

void DestroySystem::LateUpdate() {
    // Without a main camera there is no view to leave.
    if (MainCameraView::CalculateFrustumPlanes(frustumPlaneBuffer)) {
        const ViewPlanes& planes = frustumPlaneBuffer;
        Q().For<TransformComp, DestroyOutOfScreenComp>(
            [&planes](Entity entity, TransformComp& t, DestroyOutOfScreenComp& d) {
                const engine::Transform* transform = t.transform.Get();
                if (transform == nullptr) return;
                // The test takes half extents: a boundSize of 2 reaches 1 to either side of the
                // position.
                if (!MainCameraView::TestPlanesAABB(planes, transform->GetPosition(), d.boundSize * 0.5f))
                    entity.Destroy();
            });
    }

    const float deltaTime = GameTime::DeltaTime();
    Q().For<DestroyLaterComp>([deltaTime](Entity entity, DestroyLaterComp& d) {
        // Tested before subtracting: a lifetime of 0.5 with 0.25 per frame falls to 0.25, then 0,
        // and the third pass destroys the entity.
        if (d.lifeTime <= 0.0f)
            entity.Destroy();
        else
            d.lifeTime -= deltaTime;
    });

    Q().For<DestroyTogetherComp>([](Entity entity, DestroyTogetherComp& d) {
        if (!d.entity.IsAlive()) entity.Destroy();
    });
}

}  // namespace kel
