/*
 * Finds or adds a collision relay on an object and subscribes the handler to it, so several
 * handlers can share one relay.
 */
#include "core/MonoEventListeners.h"

#include <utility>

#include "engine/GameObject.h"

namespace kel {

std::uint64_t MonoEventListeners::KelOnCollisionEnter(
    engine::GameObject& gameObject, engine::Event<const engine::Collision&>::Handler onCollisionEnter) {
    RegisterCollisionRelays();
    CollisionEnter* relay = nullptr;
    for (std::size_t i = 0; i < gameObject.ComponentCount() && !relay; ++i) {
        auto* r = dynamic_cast<CollisionEnter*>(&gameObject.GetComponentAt(i));
        // A relay already due for destruction is passed over; if no other is found, the handler
        // goes to a new one.
        if (r && !r->IsDestroyRequested()) relay = r;
    }
    if (!relay) relay = &gameObject.AddComponent<CollisionEnter>();
    return relay->Subscribe(std::move(onCollisionEnter));
}

}  // namespace kel
