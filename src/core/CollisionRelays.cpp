#include "core/CollisionRelays.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace kel {

template <class Self>
void CollisionRelay<Self>::Awake() {
    engine::GameObject& go = GetGameObject();
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        auto* other = dynamic_cast<Self*>(&go.GetComponentAt(i));
        if (other && other != this && !other->IsDestroyRequested()) {
            engine::Log::Error("[{}] object '{}' already has one; the second is removed", GetType().Name(),
                               go.GetName());
            engine::Destroy(*this);
            return;
        }
    }
}

template class CollisionRelay<CollisionEnter>;
template class CollisionRelay<CollisionStay>;
template class CollisionRelay<CollisionExit>;

void RegisterCollisionRelays() {
    engine::RegisterComponent<CollisionEnter>("CollisionEnter");
    engine::RegisterComponent<CollisionStay>("CollisionStay");
    engine::RegisterComponent<CollisionExit>("CollisionExit");
}

}  // namespace kel
